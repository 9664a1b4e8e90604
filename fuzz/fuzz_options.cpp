// Command-line options, NUL-separated.
#include <string>
#include <vector>

#include "app/Options.h"

// Splits the input at each zero byte and hands the pieces to ParseOptions, ignoring its result;
// empty input gives one empty argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    Options o;
    std::string error;
    ParseOptions(args, o, error);
    return 0;
}
