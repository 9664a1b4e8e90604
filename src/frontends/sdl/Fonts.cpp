#include "frontends/sdl/Fonts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Prefs.h"

#ifdef VADEREZ_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace sdlfe {
namespace {

constexpr const char* kFamily = "Noto Sans CJK JP";

// A regular file we may read. Opened without blocking and looked at before anything reads it:
// a named pipe or a device in its place would hold start-up for ever.
bool Readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// fontconfig always answers with some font; only a face of the family we asked for will do,
// since a Latin fallback would draw Japanese as empty boxes.
bool FamilyMatches(const std::string& families) { return families.find(kFamily) != std::string::npos; }

#ifdef VADEREZ_HAVE_FONTCONFIG
bool AskFontconfig(FontChoice& out) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    bool found = false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
    if (pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            std::string families;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                families += std::string(reinterpret_cast<const char*>(family)) + ",";
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && FamilyMatches(families)) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                out.path = reinterpret_cast<const char*>(file);
                out.faceIndex = index;
                found = true;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}
#else
// Without the fontconfig library at build time, its command-line tool answers the same
// question. The command is a fixed string: nothing from the user reaches the shell.
bool AskFontconfig(FontChoice& out) {
    FILE* p = popen("fc-match -f '%{file}\\n%{index}\\n%{family}\\n' 'Noto Sans CJK JP' 2>/dev/null", "r");
    if (!p) return false;
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    size_t a = text.find('\n');
    if (a == std::string::npos) return false;
    size_t b = text.find('\n', a + 1);
    if (b == std::string::npos) return false;
    std::string file = text.substr(0, a);
    std::string index = text.substr(a + 1, b - a - 1);
    std::string family = text.substr(b + 1);
    if (file.empty() || !FamilyMatches(family)) return false;
    out.path = file;
    out.faceIndex = index.empty() ? 0 : std::atoi(index.c_str());
    return true;
}
#endif

}  // namespace

bool FindFont(const std::string& overridePath, FontChoice& out, std::string& error) {
    if (!overridePath.empty()) {
        if (!Readable(overridePath)) {
            error = "cannot read the font file " + Prefs::Quote(overridePath, 4096) +
                    " (given with --font; it must be a regular file)";
            return false;
        }
        out.path = overridePath;
        out.faceIndex = 0;
        return true;
    }
    if (AskFontconfig(out) && Readable(out.path)) return true;
    error = std::string("no Japanese font found: fontconfig knows no \"") + kFamily +
            "\"; install the Debian package fonts-noto-cjk (apt-get install fonts-noto-cjk) "
            "or name a font file with --font PATH";
    return false;
}

}  // namespace sdlfe
