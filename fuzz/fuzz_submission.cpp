// The ranking server's first look at a submitted history (any bytes), then, for a short history it
// accepts, the replay the server's child would run: neither may crash, hang or leak.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"
#include "platform/Version.h"
#include "server/Submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Server::Submission s = Server::ParseSubmission(bytes, Version::kText);
    if (s.verdict != Server::Submission::Verdict::Ok) {
        if (s.reason.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    if (s.saveId.size() != 32) __builtin_trap();
    if (s.lastFrame > 3000) return 0;  // the server bounds longer ones by time
    static const std::string path = "/tmp/fuzz-submission-" + std::to_string(getpid()) + ".vzr";
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    Options opt;
    opt.replayPath = path;
    opt.memory = true;
    opt.verify = true;
    Replay replay;
    std::string error;
    if (replay.Load(opt, error)) {
        std::ostringstream out, err;
        replay.Verify(out, err);
    }
    std::remove(path.c_str());
    return 0;
}
