// Writes one model file, and its animation list when the recipe names animations, from a
// model recipe (see Recipe.h):
//     cobgen <recipe> <model.cob>
// The animation list goes beside the model, its name lower-cased with ".anim" for ".cob",
// as the game looks it up. The same recipe always gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Recipe.h"
#include "graphics/CobFileWriter.h"

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: cobgen <recipe> <model.cob>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cobgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cobgen::BuiltModel model;
    std::string error;
    if (!cobgen::buildModel(text, model, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::filesystem::path output(argv[2]);
    std::string stem = output.stem().string();
    for (char& c : stem)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (output.extension() != ".cob" || stem != output.stem().string()) {
        std::fprintf(stderr, "cobgen: %s: model files are named in lower case and end in .cob\n", argv[2]);
        return 1;
    }
    std::filesystem::create_directories(output.parent_path().empty() ? "." : output.parent_path());
    std::ofstream cob(output, std::ios::binary | std::ios::trunc);
    cob.write(reinterpret_cast<const char*>(model.cob.data()), static_cast<std::streamsize>(model.cob.size()));
    cob.close();
    if (!cob) {
        std::fprintf(stderr, "cobgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::filesystem::path anim = output;
    anim.replace_extension(".anim");
    if (!model.animations.empty() && !writeText(anim, cobgen::animationText(model.animations))) {
        std::fprintf(stderr, "cobgen: cannot write %s\n", anim.string().c_str());
        return 1;
    }
    return 0;
}
