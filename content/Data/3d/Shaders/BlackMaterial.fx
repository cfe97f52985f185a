// BlackMaterial: draws a character opaque black, as the blob-shadow step
// renders it into its shadow texture. Rigid or skinned (4, 20 or 60 bones).
// No class name of its own: the library makes a plain game material of it.

// The bone array's size: 4, 20 or 60 in a variant; 20 in the base compile.
#ifndef NbBones
#define NbBones 20
#endif

float4x4 WorldViewProj : WorldViewProjection;
float4x4 ViewProj : ViewProjection;
// A rigid mesh's geometry set-up compiles with NbBones 0: the array keeps one
// element then (no program reads it without blend weights).
#if NbBones > 0
float4x3 Bones[NbBones] : BoneMatrix3;
#else
float4x3 Bones[1] : BoneMatrix3;
#endif

#glsl Flags "GLSL/Flags.glsl"
#glsl Skin "GLSL/Skin.glsl"

#glsl BlackVertex
in vec4 POSITION;
void main() {
    gl_Position = ClipPosition(POSITION);
}
#endglsl

#glsl BlackPixel
out vec4 oColor;
void main() {
    oColor = vec4(0.0, 0.0, 0.0, 1.0);
}
#endglsl

technique BlackMaterial < string shadername = "BlackMaterial"; string classname = "KRMaterial"; int implementation = 0;
                          string desc = "opaque black"; int bonesperpartition = 20; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 Flags + Skin + BlackVertex;
        PixelShader = compile ps_2_0 Flags + BlackPixel;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;
        AlphaBlendEnable = false;
    }
}
