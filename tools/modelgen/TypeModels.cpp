#include "tools/modelgen/TypeModels.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine3d/main/PrBinaryStream.h"
#include "engine3d/main/PrPixelData.h"
#include "engine3d/main/PrTexture.h"
#include "engine3d/main/PrTexturingProperty.h"
#include "tools/modelgen/Lineman.h"

namespace ModelGen {

namespace {

constexpr const char* TYPE_MODEL_BASE_NAME = "Lineman";

bool ParseTypeModelColour(const std::string& text, Rgb& colour) {
    unsigned r = 0, g = 0, b = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%u,%u,%u%c", &r, &g, &b, &extra) != 3 || r > 255 || g > 255 || b > 255)
        return false;
    colour = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    return true;
}

// "Lineman" -> "<type>_Body", "Lineman_xxx" -> "<type>_xxx" through the tree.
void RenameTypeModelNodes(PrAVObject* object, const std::string& type) {
    if (!object) return;
    const std::string& name = object->GetName();
    const std::string base = TYPE_MODEL_BASE_NAME;
    if (name == base) object->SetName(type + "_Body");
    else if (name.rfind(base + "_", 0) == 0) object->SetName(type + name.substr(base.size()));
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) RenameTypeModelNodes(node->GetAt(i), type);
}

// Maps each texel of an RGB or RGBA image between the two colours by its
// brightness relative to the darkest and lightest texels of the image.
void RecolourTypeModelPixels(PrPixelData& pixels, Rgb dark, Rgb light) {
    const uint32_t stride = pixels.GetPixelStride();
    if (stride < 3) return;
    uint8_t* data = pixels.GetPixels(0);
    const uint32_t total = pixels.GetTotalSizeInBytes();
    if (!data || total < stride) return;
    auto brightness = [](const uint8_t* p) { return 299 * p[0] + 587 * p[1] + 114 * p[2]; };
    int low = brightness(data), high = low;
    for (uint32_t i = 0; i + stride <= total; i += stride) {
        low = std::min(low, brightness(data + i));
        high = std::max(high, brightness(data + i));
    }
    for (uint32_t i = 0; i + stride <= total; i += stride) {
        const float t = high > low ? static_cast<float>(brightness(data + i) - low) / static_cast<float>(high - low)
                                   : 0.0f;
        auto mix = [t](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t + 0.5f);
        };
        data[i] = mix(dark.r, light.r);
        data[i + 1] = mix(dark.g, light.g);
        data[i + 2] = mix(dark.b, light.b);
    }
}

void RecolourTypeModelTextures(PrAVObject* object, Rgb dark, Rgb light, std::set<PrPixelData*>& done) {
    if (!object) return;
    auto* texturing = PrObject::CastTo<PrTexturingProperty>(object->GetPropertyOfType(PrProperty::TEXTURING));
    if (texturing && texturing->GetBaseMap()) {
        auto* texture = PrObject::CastTo<PrSourceTexture>(texturing->GetBaseMap()->GetTexture());
        PrPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
        if (pixels && done.insert(pixels).second) RecolourTypeModelPixels(*pixels, dark, light);
    }
    if (auto* node = PrObject::CastTo<PrNode>(object))
        for (uint32_t i = 0; i < node->GetArrayCount(); ++i) RecolourTypeModelTextures(node->GetAt(i), dark, light, done);
}

// The way from a type's folder to the base character's folder.
std::string TypeModelPathToBase(const TypeModel& model) {
    return model.kind == "Team" ? "../../Orc/Lineman/" : "../../Team/Orc/Lineman/";
}

} // namespace

bool ParseTypeModels(const std::string& text, std::vector<TypeModel>& models, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first) || first[0] == '#') continue;
        TypeModel model;
        model.kind = first;
        std::string dark, light, body, props, extra;
        const bool read = static_cast<bool>(fields >> model.race >> model.type >> model.scale >> dark >> light >> body);
        // An optional last field "props:<name>,<name>...".
        bool badProps = false;
        if (read && (fields >> props)) {
            badProps = props.rfind("props:", 0) != 0;
            std::istringstream names(props.substr(badProps ? 0 : 6));
            std::string name;
            while (!badProps && std::getline(names, name, ','))
                if (name.empty()) badProps = true;
                else model.props.push_back(name);
            badProps = badProps || model.props.empty();
        }
        if (!read || badProps || (fields >> extra) || (model.kind != "Team" && model.kind != "BigGuy" && model.kind != "AllStar") ||
            !(model.scale > 0.0f) || !ParseTypeModelColour(dark, model.dark) ||
            !ParseTypeModelColour(light, model.light) || (body != "male" && body != "female") ||
            model.type.find_first_of("/\\.") != std::string::npos ||
            model.race.find_first_of("/\\.") != std::string::npos) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        model.female = body == "female";
        models.push_back(model);
    }
    return true;
}

std::string TypeModelFolder(const TypeModel& model) {
    if (model.kind == "Team") return "3d/Skin/Team/" + model.race + "/" + model.type;
    return "3d/Skin/" + model.kind + "/" + model.type;
}

PrNode* BuildTypeModel(const TypeModel& model) {
    // The generator has a single body: female types use it too.
    PrNode* body = BuildLineman();
    RenameTypeModelNodes(body, model.type);
    std::set<PrPixelData*> done;
    RecolourTypeModelTextures(body, model.dark, model.light, done);
    body->SetScale(model.scale);
    if (auto* bip = PrObject::CastTo<PrNode>(body->GetObjectByName("Bip01")))
        for (const std::string& name : model.props) {
            auto* prop = new PrNode;
            prop->SetName(name.c_str());
            bip->AttachChild(prop);
        }
    // The scale sits below the model's root, which the game may scale itself.
    auto* root = new PrNode;
    root->SetName(model.type);
    root->AttachChild(body);
    return root;
}

std::string TypeModelKFMText(const TypeModel& model) {
    std::istringstream lines(LinemanKFMText());
    std::string line, text;
    const std::string kfPrefix = TypeModelPathToBase(model);
    while (std::getline(lines, line)) {
        if (line.rfind("MODEL#", 0) == 0) {
            // MODEL#<file>#<root>#: this type's own model file.
            const size_t end = line.find('#', 6);
            line = "MODEL#" + model.type + ".pmf" + (end == std::string::npos ? "#Bip01#" : line.substr(end));
        } else if (line.rfind("ANIMATION#", 0) == 0) {
            // ANIMATION#EVENTCODE n#<name>#<file>#...: the file is the base character's.
            size_t field = 0;
            for (int i = 0; i < 3 && field != std::string::npos; ++i) field = line.find('#', field + 1);
            if (field != std::string::npos && line.compare(field + 1, 4, "NULL") != 0) line.insert(field + 1, kfPrefix);
        } else if (line.rfind(';', 0) == 0 && !text.empty()) {
            line = "; " + model.kind + " " + model.race + " " + model.type +
                   ": the generated character, its keyframes shared with the base character.";
        }
        text += line + "\n";
    }
    return text;
}

bool GenerateTypeModels(const std::string& dataDir, const std::string& tablePath) {
    std::ifstream file(tablePath, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "modelgen: cannot read %s\n", tablePath.c_str());
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    std::vector<TypeModel> models;
    std::string error;
    if (!ParseTypeModels(content.str(), models, error)) {
        std::fprintf(stderr, "modelgen: %s: %s\n", tablePath.c_str(), error.c_str());
        return false;
    }
    for (const TypeModel& model : models) {
        const std::string folder = PrJoinPath(dataDir, TypeModelFolder(model));
        PrPointer<PrNode> root = BuildTypeModel(model);
        if (!SaveModel(root, PrJoinPath(folder, model.type + ".pmf"))) {
            std::fprintf(stderr, "modelgen: cannot write the model of %s\n", folder.c_str());
            return false;
        }
        std::ofstream kfm(PrJoinPath(folder, model.type + ".kfm"), std::ios::binary);
        kfm << TypeModelKFMText(model);
        if (!kfm) {
            std::fprintf(stderr, "modelgen: cannot write the KFM file of %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace ModelGen
