#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uPicture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = texture(uPicture, vUv) * vColor;
    if (c.a < 0.004) discard;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    // Additive light fades out in fog; covering colour fades toward it.
    vec3 rgb = uAdditive > 0.5 ? c.rgb * (1.0 - fog) : mix(c.rgb, uFogColor, fog);
    fragColor = vec4(rgb, c.a);
}
