// Clip-space positions of rigid and skinned meshes. A skinned variant
// (NbBonesPerVertex above 0) blends up to four world-space bone matrices
// (Bones, 4 rows x 3 columns each: the point is a row vector) and projects
// with ViewProj; a rigid one projects with WorldViewProj.
#if NbBonesPerVertex > 0
in vec4 BLENDWEIGHT;
in vec4 BLENDINDICES;

vec3 SkinPoint(vec4 p) {
    vec3 r = vec3(0.0);
    for (int i = 0; i < NbBonesPerVertex && i < 4; ++i)
        r += (p * Bones[int(BLENDINDICES[i])]) * BLENDWEIGHT[i];
    return r;
}

vec3 SkinVector(vec3 v) {
    vec3 r = vec3(0.0);
    for (int i = 0; i < NbBonesPerVertex && i < 4; ++i)
        r += (vec4(v, 0.0) * Bones[int(BLENDINDICES[i])]) * BLENDWEIGHT[i];
    return r;
}

vec4 ClipPosition(vec4 p) { return vec4(SkinPoint(p), 1.0) * ViewProj; }
#else
vec4 ClipPosition(vec4 p) { return p * WorldViewProj; }
#endif
