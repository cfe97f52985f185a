// DMMaterial: the depth material the shadow step forces on shadow casters.
// It writes the caster's depth as seen from the light (z / w) into the
// colour of the shadow map; rigid or skinned (4, 20 or 60 bones).
// "DummyFlag1" and "DummyFlag2" are set by the material for every draw.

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

#glsl DepthVertex
in vec4 POSITION;
out float vDepth;
void main() {
    gl_Position = ClipPosition(POSITION);
    vDepth = gl_Position.z / gl_Position.w;
}
#endglsl

#glsl DepthPixel
in float vDepth;
out vec4 oColor;
void main() {
#if DummyFlag1
    oColor = vec4(vDepth, vDepth, vDepth, 1.0);
#else
    oColor = vec4(vDepth);
#endif
}
#endglsl

technique DMMaterial < string shadername = "DMMaterial"; string classname = "DMMaterial"; int implementation = 0;
                       string desc = "depth from the light"; int bonesperpartition = 20; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 Flags + Skin + DepthVertex;
        PixelShader = compile ps_2_0 Flags + DepthPixel;
        ZEnable = true;
        ZWriteEnable = true;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
