#version 330 core
// Output is premultiplied; the sprite atlas is uploaded premultiplied too,
// so filtering never darkens the edges of pictures.
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vShape;
flat in vec2 vKind;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float kTau = 6.28318531;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int kind = int(vKind.x + 0.5);
    if (kind == 2) {
        fragColor = vec4(vColor.rgb, 1.0) * vColor.a * texture(uGlyphs, vUv).r;
        return;
    }
    vec4 texel = kind == 1 ? texture(uSprites, vUv) : vec4(1.0);
    float aa = max(max(fwidth(vLocal.x), fwidth(vLocal.y)), 1e-3);
    float radius = min(vShape.x, min(vHalf.x, vHalf.y));
    float d = roundBox(vLocal, vHalf, radius);
    float coverage = clamp(0.5 - d / (vShape.y + aa), 0.0, 1.0);
    int method = int(vShape.z + 0.5);
    float amount = vShape.w;
    if (method != 0) {
        if (amount <= 0.0) discard;
        if (method == 1) coverage *= clamp((2.0 * vHalf.x * amount - vHalf.x - vLocal.x) / aa + 0.5, 0.0, 1.0);
        if (method == 2) coverage *= clamp((2.0 * vHalf.y * amount - vHalf.y - vLocal.y) / aa + 0.5, 0.0, 1.0);
        if (method == 3 && amount < 1.0) {
            float angle = atan(vLocal.x, vLocal.y);
            if (angle < 0.0) angle += kTau;
            if (angle > amount * kTau) discard;
        }
    }
    float shade = 1.0 - vKind.y * clamp((vHalf.y - vLocal.y) / (2.0 * vHalf.y), 0.0, 1.0);
    fragColor = vec4(vColor.rgb * shade * texel.rgb, texel.a) * vColor.a * coverage;
}
