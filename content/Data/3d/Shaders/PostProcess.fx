// PostProcess: the full-screen quad of the glow post-process, the outline
// pass and the grass step. The render step selects the variant by its render
// context (the material's context set-ups set the flags):
//   "RemoveLowLuminance"  keeps what glows: the frame's colour times its alpha
//                         above the threshold "vGlowThreshold";
//   "BlurGaussianX/Y"     (BlurMethod 2 and 3) a 9-tap Gaussian along x or y,
//                         "vBlurParams" [0] the width in texels, [1] the strength;
//   "BlurBilinear"        (BlurMethod 1) four bilinear taps;
//   "GlowAssembly"        adds the three blur levels: the base map (1/16),
//                         shader maps 0 (1/8) and 1 (1/4), times the strength;
//   "PostFinal"           the frame copy (base map) plus the glow (shader map 0);
//   "Gutter"              the base map as it is;
//   none of them          (the outline pass) clears the alpha channel where
//                         the quad is drawn, at depth "QuadDepth".
// "TexOffset", "TexOffsetMap0" and "TexOffsetMap1" are the maps' half-texel
// sizes: twice them is one texel of that map.

float4x4 WorldViewProj : WorldViewProjection;

float3 vBlurParams : ATTRIBUTE = {1, 1, 0};
float4 vGlowThreshold : ATTRIBUTE = {0.5, 0.5, 0.5, 0};
float2 TexOffset : ATTRIBUTE;
float2 TexOffsetMap0 : ATTRIBUTE;
float2 TexOffsetMap1 : ATTRIBUTE;
float QuadDepth : ATTRIBUTE;

texture BaseMap < string NTM = "base"; >;
texture Map0 < string NTM = "shader"; int NTMIndex = 0; >;
texture Map1 < string NTM = "shader"; int NTMIndex = 1; >;

sampler2D BaseSampler = sampler_state {
    Texture = <BaseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D Map0Sampler = sampler_state {
    Texture = <Map0>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D Map1Sampler = sampler_state {
    Texture = <Map1>;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = None;
    AddressU = Clamp;
    AddressV = Clamp;
};

#glsl Flags "GLSL/Flags.glsl"

#glsl QuadVertex
in vec4 POSITION;
in vec2 TEXCOORD0;
out vec2 vUV;
void main() {
    vec4 p = POSITION * WorldViewProj;
    p.z = QuadDepth * p.w;
    gl_Position = p;
    vUV = TEXCOORD0;
}
#endglsl

#glsl QuadPixel
in vec2 vUV;
out vec4 oColor;

vec4 Blur(vec2 step) {
    const float weights[5] = float[5](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);
    vec4 sum = texture(BaseSampler, vUV) * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(BaseSampler, vUV + step * float(i)) * weights[i];
        sum += texture(BaseSampler, vUV - step * float(i)) * weights[i];
    }
    return sum * vBlurParams.y;
}

void main() {
    vec2 texel = TexOffset * 2.0;
#if !CFXLIBRARY_COMPILE
    // The base compile (no variant flags) reads every parameter, so that its
    // reflection lists them all.
    oColor = texture(BaseSampler, vUV + texel) * vGlowThreshold * vBlurParams.x +
             texture(Map0Sampler, vUV + TexOffsetMap0) * vBlurParams.y + texture(Map1Sampler, vUV + TexOffsetMap1);
#elif RemoveLowLuminance
    vec4 c = texture(BaseSampler, vUV);
    oColor = vec4(max(c.rgb * c.a - vGlowThreshold.rgb * (1.0 - c.a), vec3(0.0)), 1.0);
#elif BlurMethod == 1
    vec2 o = texel * vBlurParams.x * 0.5;
    oColor = (texture(BaseSampler, vUV + vec2(-o.x, -o.y)) + texture(BaseSampler, vUV + vec2(o.x, -o.y)) +
              texture(BaseSampler, vUV + vec2(-o.x, o.y)) + texture(BaseSampler, vUV + vec2(o.x, o.y))) *
             (0.25 * vBlurParams.y);
#elif BlurMethod == 2
    oColor = Blur(vec2(texel.x * vBlurParams.x, 0.0));
#elif BlurMethod == 3
    oColor = Blur(vec2(0.0, texel.y * vBlurParams.x));
#elif GlowAssembly
    vec4 glow = texture(BaseSampler, vUV) + texture(Map0Sampler, vUV + TexOffsetMap0 - TexOffset) +
                texture(Map1Sampler, vUV + TexOffsetMap1 - TexOffset);
    oColor = vec4(glow.rgb * vBlurParams.y, 1.0);
#elif PostFinal
    vec4 frame = texture(BaseSampler, vUV);
    vec4 glow = texture(Map0Sampler, vUV);
    oColor = vec4(frame.rgb + glow.rgb, frame.a);
#elif Gutter
    oColor = texture(BaseSampler, vUV);
#else
    oColor = vec4(0.0);
#endif
}
#endglsl

technique PostProcess < string shadername = "PostProcess"; string classname = "PostProcess"; int implementation = 0;
                        string desc = "full-screen quad passes"; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 Flags + QuadVertex;
        PixelShader = compile ps_2_0 Flags + QuadPixel;
        ZEnable = true;
        ZWriteEnable = false;
        ZFunc = LessEqual;
        CullMode = None;
        AlphaBlendEnable = false;
        AlphaTestEnable = false;
    }
}
