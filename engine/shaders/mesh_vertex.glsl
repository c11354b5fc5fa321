#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
uniform mat4 uViewProj;
// World to shadow-map coordinates: per vertex, as a varying is cheaper to
// interpolate than the product is to take per pixel.
uniform mat4 uShadowFromWorld;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vShadow;
flat out vec4 vColor;
flat out vec4 vEmissive;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = (uShadowFromWorld * world).xyz;
    // The inverse transpose up to scale is the cofactor matrix: three cross
    // products instead of an inverse per vertex (the length is normalised
    // away; the determinant's sign keeps mirrored normals pointing out).
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProj * world;
}
