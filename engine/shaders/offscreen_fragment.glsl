#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform bool uSmooth;
uniform vec3 uKeyDirection;
out vec4 fragColor;
void main() {
    vec3 facet = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    vec3 n = uSmooth ? normalize(vNormal) : facet;
    // Wrapped key light: the shadow side is dimmed, never black.
    float key = clamp((dot(n, -uKeyDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec3 fill = mix(vec3(0.34, 0.32, 0.30), vec3(0.55, 0.60, 0.68), n.y * 0.5 + 0.5);
    vec3 color = uColor.rgb * (fill + vec3(0.78, 0.76, 0.72) * key) + uEmissive;
    // Premultiplied, so blended parts over the clear background keep their
    // coverage; the read-back divides it out again.
    fragColor = vec4(color * uColor.a, uColor.a);
}
