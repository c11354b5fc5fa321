#version 330 core
in vec3 vWorld;
in vec3 vNormal;
// Shadow-map coordinates (0..1 across, depth 0..1), from the vertex stage:
// the light's projection is orthographic, so they interpolate exactly.
in vec3 vShadow;
flat in vec4 vColor;
flat in vec4 vEmissive;  // w: 1 for soft shading
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
float sunVisibility(float facing) {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.004, 0.0015, facing);
    // One tap: the compare is filtered bilinearly over four texels, soft
    // enough at play distance; a software rasteriser pays for every texel.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
    // Facets: the true face normal from screen derivatives (dy x dx faces the
    // viewer in the left-handed world).
    vec3 facet = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    vec3 n = vEmissive.w > 0.5 ? normalize(vNormal) : facet;
    float facing = max(dot(n, -uSunDirection), 0.0);
    float shadow = facing > 0.0 ? sunVisibility(facing) : 0.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 direct = uSunColor * facing * (1.0 - uShadowStrength * (1.0 - shadow));
    vec3 color = vColor.rgb * (ambient + direct) + vEmissive.rgb;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
