// KRMaterial: the game's default model material. Base map, glow map and
// vertex colours as the mesh has them, rigid or skinned (4, 20 or 60 bones),
// one directional light with ambient, linear fog, and the glow of glowing
// objects in the alpha channel (the post-process step reads it). Shadowed
// variants sample the scene shadow map (map slot 7), four taps with "UsePCF".
//
// Implementation 0 lights per pixel (vs_3_0/ps_3_0); implementation 1 per
// vertex (vs_2_0/ps_2_0) for devices without shader model 3.

// The bone array's size: 4, 20 or 60 in a variant; 20 in the base compile.
#ifndef NbBones
#define NbBones 20
#endif

float4x4 WorldViewProj : WorldViewProjection;
float4x4 World : World;
float4x4 ViewProj : ViewProjection;
// A rigid mesh's geometry set-up compiles with NbBones 0: the array keeps one
// element then (no program reads it without blend weights).
#if NbBones > 0
float4x3 Bones[NbBones] : BoneMatrix3;
#else
float4x3 Bones[1] : BoneMatrix3;
#endif

float4 MaterialDiffuse : MaterialDiffuse = {1, 1, 1, 1};
float4 MaterialEmissive : MaterialEmissive = {0, 0, 0, 0};

float4 LightDir : GLOBAL = {0, 0, -1, 0};
float4 LightColor : GLOBAL = {0, 0, 0, 0};
float4 AmbientColor : GLOBAL = {1, 1, 1, 1};
float4 FogColor : GLOBAL = {0.5, 0.5, 0.5, 1};
float4 FogDistance : GLOBAL = {0, 0, 0, 0};
float4 EyePos : GLOBAL = {0, 0, 0, 1};
float4x4 LightViewProj : GLOBAL;
float4 GShadowPCF : GLOBAL = {2048, 2048, 0.00048828125, 0.55};

float GlowStrength : ATTRIBUTE < string desc = "glow of the object in the alpha channel"; float min = 0; float max = 1; > = 1;

texture BaseMap < string NTM = "base"; >;
texture GlowMap < string NTM = "glow"; >;
texture ShadowMap < string NTM = "shader"; int NTMIndex = 7; >;

sampler2D BaseSampler = sampler_state {
    Texture = <BaseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
    AddressU = Wrap;
    AddressV = Wrap;
};
sampler2D GlowSampler = sampler_state {
    Texture = <GlowMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};
sampler2D ShadowSampler = sampler_state {
    Texture = <ShadowMap>;
    MinFilter = Point;
    MagFilter = Point;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

#glsl Flags "GLSL/Flags.glsl"
#glsl Skin "GLSL/Skin.glsl"

#glsl KRVertex
in vec4 POSITION;
in vec3 NORMAL;
#if NbUVSets > 0
in vec2 TEXCOORD0;
#endif
#if HasVertexColor
in vec4 COLOR0;
#endif
out vec2 vUV;
out vec4 vColor;
out vec3 vNormal;
out vec3 vWorld;
out float vFog;

void main() {
    gl_Position = ClipPosition(POSITION);
#if NbBonesPerVertex > 0
    vWorld = SkinPoint(POSITION);
    vNormal = normalize(SkinVector(NORMAL));
#else
    vWorld = (POSITION * World).xyz;
    vNormal = normalize((vec4(NORMAL, 0.0) * World).xyz);
#endif
#if NbUVSets > 0
    vUV = TEXCOORD0;
#else
    vUV = vec2(0.0);
#endif
#if HasVertexColor
    vColor = COLOR0 * MaterialDiffuse;
#else
    vColor = MaterialDiffuse;
#endif
#if PER_VERTEX_LIGHTING
    float light = max(dot(vNormal, -LightDir.xyz), 0.0);
    vColor.rgb *= AmbientColor.rgb + LightColor.rgb * light;
#endif
    vFog = clamp(distance(vWorld, EyePos.xyz) * FogDistance.x + FogDistance.y, 0.0, 1.0) * FogDistance.z;
}
#endglsl

#glsl KRPixel
in vec2 vUV;
in vec4 vColor;
in vec3 vNormal;
in vec3 vWorld;
in float vFog;
out vec4 oColor;

float ShadowTerm() {
#if SceneShadowMap && !IgnoreShadows
    vec4 p = vec4(vWorld, 1.0) * LightViewProj;
    vec2 uv = p.xy / p.w * vec2(0.5, -0.5) + 0.5;
    float depth = p.z / p.w;
#if UsePCF
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(float(i & 1), float(i >> 1)) * GShadowPCF.z;
        lit += texture(ShadowSampler, uv + o).r >= depth ? 1.0 : 0.0;
    }
    return mix(GShadowPCF.w, 1.0, lit * 0.25);
#else
    return texture(ShadowSampler, uv).r >= depth ? 1.0 : GShadowPCF.w;
#endif
#else
    return 1.0;
#endif
}

void main() {
    vec4 color = vColor;
#if HasBaseMap
    color *= texture(BaseSampler, vUV);
#endif
#if !PER_VERTEX_LIGHTING
    float light = max(dot(normalize(vNormal), -LightDir.xyz), 0.0) * ShadowTerm();
    color.rgb *= AmbientColor.rgb + LightColor.rgb * light;
#endif
    color.rgb += MaterialEmissive.rgb;
    color.rgb = mix(color.rgb, FogColor.rgb, vFog);
    float glow = 0.0;
#if GlowingObject
    glow = GlowStrength;
#endif
#if HasGlowMap
    glow *= texture(GlowSampler, vUV).r;
#endif
    oColor = vec4(color.rgb, glow);
}
#endglsl

#glsl PerPixel
#define PER_VERTEX_LIGHTING 0
#endglsl
#glsl PerVertex
#define PER_VERTEX_LIGHTING 1
#endglsl

technique KRMaterial_PerPixel < string shadername = "KRMaterial"; string classname = "KRMaterial";
                                int implementation = 0; string desc = "lit per pixel"; int bonesperpartition = 20; >
{
    pass P0
    {
        VertexShader = compile vs_3_0 Flags + PerPixel + Skin + KRVertex;
        PixelShader = compile ps_3_0 Flags + PerPixel + KRPixel;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = CCW;
    }
}

technique KRMaterial_PerVertex < string shadername = "KRMaterial"; string classname = "KRMaterial";
                                 int implementation = 1; string desc = "lit per vertex"; int bonesperpartition = 20; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 Flags + PerVertex + Skin + KRVertex;
        PixelShader = compile ps_2_0 Flags + PerVertex + KRPixel;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = CCW;
    }
}
