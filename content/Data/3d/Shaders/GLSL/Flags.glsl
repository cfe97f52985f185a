// The material flags every effect program may test. A compiled variant gets
// each flag as a define (the effect configurator's flag word); the base
// compile of a file, made without defines when the library loads it, takes
// these values: a skinned mesh (20 bones, 4 per vertex) with a base map and
// a glow map, so that the base reflection sees the parameters the variants
// read, the bone array among them (it sets the shader's bone layout).
#ifndef CFXLIBRARY_COMPILE
#define CFXLIBRARY_COMPILE 0
#endif

// Material flags of every effect shader
#ifndef NbBones
#define NbBones 20
#endif
#ifndef NbBonesPerVertex
#define NbBonesPerVertex 4
#endif
#ifndef NbUVSets
#define NbUVSets 1
#endif
#ifndef HasVertexColor
#define HasVertexColor 0
#endif
#ifndef HasBT
#define HasBT 0
#endif
#ifndef HasBaseMap
#define HasBaseMap 1
#endif
#ifndef HasGlowMap
#define HasGlowMap 1
#endif
#ifndef HasGlossMap
#define HasGlossMap 0
#endif
#ifndef HasShaderMap0
#define HasShaderMap0 0
#endif
#ifndef HasShaderMap1
#define HasShaderMap1 0
#endif
#ifndef HasShaderMap2
#define HasShaderMap2 0
#endif
#ifndef HasShaderMap3
#define HasShaderMap3 0
#endif
#ifndef HasShaderMap4
#define HasShaderMap4 0
#endif
#ifndef HasShaderMap5
#define HasShaderMap5 0
#endif
#ifndef HasShaderMap6
#define HasShaderMap6 0
#endif
#ifndef HasShaderMap7
#define HasShaderMap7 0
#endif
#ifndef HasBaseMapTransform
#define HasBaseMapTransform 0
#endif

// Public flags (the renderer's public flag word)
#ifndef DepthWrite
#define DepthWrite 1
#endif
#ifndef DepthRead
#define DepthRead 1
#endif
#ifndef Anisotropy
#define Anisotropy 0
#endif
#ifndef UseAGBNormalMap
#define UseAGBNormalMap 0
#endif
#ifndef SceneShadowMap
#define SceneShadowMap 0
#endif
#ifndef GlowingObject
#define GlowingObject 0
#endif
#ifndef ShowDiffuseMap
#define ShowDiffuseMap 0
#endif
#ifndef ShowNormalMap
#define ShowNormalMap 0
#endif
#ifndef ShowSpecMap
#define ShowSpecMap 0
#endif
#ifndef ShowGlowMap
#define ShowGlowMap 0
#endif
#ifndef ShowCubeMap
#define ShowCubeMap 0
#endif
#ifndef IgnoreShadows
#define IgnoreShadows 0
#endif
#ifndef ShowDiffuseLighting
#define ShowDiffuseLighting 0
#endif
#ifndef ShowSpecularLighting
#define ShowSpecularLighting 0
#endif
#ifndef IgnoreNormalMap
#define IgnoreNormalMap 0
#endif
#ifndef UsePCF
#define UsePCF 0
#endif
#ifndef FullLightingIndexed
#define FullLightingIndexed 0
#endif
#ifndef EndPublic
#define EndPublic 0
#endif

// Flags of the game's material classes
#ifndef DummyFlag1
#define DummyFlag1 0
#endif
#ifndef DummyFlag2
#define DummyFlag2 0
#endif
#ifndef BlurMethod
#define BlurMethod 0
#endif
#ifndef PostFinal
#define PostFinal 0
#endif
#ifndef GlowAssembly
#define GlowAssembly 0
#endif
#ifndef RemoveLowLuminance
#define RemoveLowLuminance 0
#endif
#ifndef Gutter
#define Gutter 0
#endif
#ifndef Shadows
#define Shadows 0
#endif
#ifndef HasAlphaTest
#define HasAlphaTest 0
#endif
#ifndef NormalMapTexCoord
#define NormalMapTexCoord 0
#endif
#ifndef NDFMethod
#define NDFMethod 0
#endif
#ifndef Ambient
#define Ambient 0
#endif
#ifndef Diffuse
#define Diffuse 0
#endif
#ifndef Specular
#define Specular 0
#endif
#ifndef Glow
#define Glow 0
#endif
