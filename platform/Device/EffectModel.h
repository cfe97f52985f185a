#pragma once
// What an effect file holds once read: parameters (with their annotations
// and array elements), samplers, named GLSL blocks and techniques with their
// passes. Internal to the effect layer (Effect.cpp, EffectParser.cpp).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device/Effect.h"

namespace Dev {
namespace Fx {

// A parameter, an annotation or an array element: its description and value.
struct Value {
    ParameterDesc Desc;
    // Scalars, vectors and matrices: one 32-bit word per component, element
    // after element, each row by row (m[row][column]); floats as floats,
    // integers and bools (0/1) as integers.
    std::vector<uint32_t> Words;
    std::string String;        // strings
    Ref<BaseTexture> Texture;  // textures
    bool RowMajor = false;     // declared row_major
    std::vector<Value*> Annotations;
    std::vector<Value*> Elements;  // arrays: one value per element (views of the parent)
    Value* Parent = nullptr;       // an element's array
    uint32_t ElementIndex = 0;
    // Samplers: the texture parameter and the states of the sampler_state block.
    std::string SamplerTexture;
    std::vector<std::pair<uint32_t, uint32_t>> SamplerStates;
    uint32_t Serial = 0;  // raised by every change of the value
    int Line = 0;
    bool IsAnnotation = false;
};

// One pass state, in the order the pass writes them.
struct PassState {
    enum Kind : uint8_t {
        RENDER, TEXTURE_STAGE, SAMPLER, FVF, LIGHT_ENABLE, NPATCH, TRANSFORM, MATERIAL, LIGHT,
    };
    Kind StateKind = RENDER;
    uint32_t Index = 0;  // stage, sampler, light or transform number
    uint32_t Type = 0;   // state number
    uint32_t Word = 0;   // value (floats as their bits)
    std::string Parameter;  // TRANSFORM, MATERIAL, LIGHT: the parameter giving the value
};

// A stage of a pass after compiling: the device program, the text it was made
// from, and where its live parameters and samplers go.
struct Stage {
    bool Assigned = false;  // the pass names the program (or NULL)
    bool Present = false;   // the pass has the program
    uint32_t Version = 0;
    std::vector<std::string> Blocks;  // GLSL block names, concatenated in order
    EffectStageInfo Info;
    Ref<Shader> Program;
    struct Upload {
        Value* Parameter = nullptr;
        uint32_t Set = 0;
        uint32_t Register = 0;
        uint32_t Count = 0;
    };
    std::vector<Upload> Uploads;
};

struct Pass {
    std::string Name;
    std::vector<Value*> Annotations;
    std::vector<PassState> States;
    Stage Vertex;
    Stage Pixel;
    std::vector<ShaderSemantic> VertexInputs;
    // Samplers live in either stage, in unit order (the file's order).
    std::vector<Value*> Samplers;
    std::vector<Value*> UsedParameters;  // live constants, samplers and their textures
    int Line = 0;
};

struct Technique {
    std::string Name;
    std::vector<Value*> Annotations;
    std::vector<std::unique_ptr<Pass>> Passes;
    int Line = 0;
};

struct GlslBlock {
    std::string Text;
    int Line = 0;  // line of the block's first text line in the file
};

struct File {
    std::string Path;
    std::deque<Value> Values;  // owns every parameter, annotation and element
    std::vector<Value*> Parameters;  // top level, in declaration order
    std::vector<std::unique_ptr<Technique>> Techniques;
    std::map<std::string, GlslBlock> Blocks;

    Value* NewValue() {
        Values.emplace_back();
        return &Values.back();
    }
    Value* FindParameter(const std::string& name) const {
        for (Value* v : Parameters)
            if (v->Desc.Name == name) return v;
        return nullptr;
    }
};

// Reads the text of an effect file: preprocessing with the defines, then the
// description. False with messages ("<path>(<line>): <message>") in errors.
bool ParseEffectText(const std::string& text, const std::string& path, const EffectDefine* defines,
                     uint32_t defineCount, File* file, std::string* errors);

// The GLSL type a parameter is declared as in programs ("" for none).
std::string GlslTypeOf(const Value& parameter);

} // namespace Fx
} // namespace Dev
