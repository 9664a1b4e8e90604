#include "home/ObjLiting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ui/Widgets.h"

namespace {
void StepPhase(float& addNum, bool& rising, float maxEmisstion, float emiisionSpeed) {
    const float step = maxEmisstion * emiisionSpeed;
    if (rising) {
        addNum += step;
        if (addNum > maxEmisstion) rising = false;
    } else {
        addNum -= step;
        if (addNum < 0.0f) rising = true;
    }
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// From where every glow starts, the phase runs into a cycle of a few hundred steps: once the
// states on the way are listed, a jump of any length from one of them is a look-up, not a
// step per frame.
struct PhaseCycle {
    uint32_t max, speed;  // the bits of maxEmisstion and emiisionSpeed
    // In step order: the way in, [0, lead), then the cycle; the step after the last state
    // leads back to states[lead]. Empty: none found.
    std::vector<std::pair<float, bool>> states;
    int64_t lead = 0;
    std::vector<std::pair<uint64_t, uint32_t>> index;  // (Key, position in states), sorted
};

uint64_t Key(float addNum, bool rising) { return (static_cast<uint64_t>(rising) << 32) | Bits(addNum); }

PhaseCycle FindCycle(float maxEmisstion, float emiisionSpeed) {
    PhaseCycle c{Bits(maxEmisstion), Bits(emiisionSpeed), {}, 0, {}};
    float addNum = 0.0f;  // ObjLiting's first phase
    bool rising = true;
    std::vector<std::pair<float, bool>> seen;
    // A turn at the peak that comes back to the same phase closes the cycle.
    float turn = 0.0f;
    int64_t turnAt = -1;
    for (int64_t i = 1; i <= 1 << 16; ++i) {
        seen.emplace_back(addNum, rising);
        const bool was = rising;
        StepPhase(addNum, rising, maxEmisstion, emiisionSpeed);
        if (!was || rising) continue;
        if (turnAt >= 0 && Bits(turn) == Bits(addNum)) {
            c.states = std::move(seen);  // states 0 .. i - 1; state i is state turnAt again
            c.lead = turnAt;
            for (size_t k = 0; k < c.states.size(); ++k)
                c.index.emplace_back(Key(c.states[k].first, c.states[k].second), static_cast<uint32_t>(k));
            std::sort(c.index.begin(), c.index.end());
            return c;
        }
        turn = addNum, turnAt = i;
    }
    return c;
}

const PhaseCycle& CycleFor(float maxEmisstion, float emiisionSpeed) {
    static std::vector<PhaseCycle> cycles;
    for (auto& c : cycles)
        if (c.max == Bits(maxEmisstion) && c.speed == Bits(emiisionSpeed)) return c;
    cycles.push_back(FindCycle(maxEmisstion, emiisionSpeed));
    return cycles.back();
}
}  // namespace

void ObjLiting::Start() {
    if (SceneManager::CurrentName() == "Home") maxEmisstion = 0.35f;
}

void ObjLiting::Step() { StepPhase(addNum, plasFlg, maxEmisstion, emiisionSpeed); }

void ObjLiting::Show() {
    const float s = std::sin(addNum);
    mat->active = true;
    mat->tint = ui::Color{1.0f, 0.95f, 0.8f, 1.0f};
    mat->alpha = s < 0.0f ? 0.0f : s;
}

void ObjLiting::Update(float) {
    if (!mat) return;
    Step();
    Show();
}

void ObjLiting::SkippedFrames(int64_t frames) {
    if (!mat) return;
    // The same float sums as the frames, so the phase is bit for bit theirs: stepped, or where
    // the cycle it is on puts it.
    if (frames >= 16) {
        const PhaseCycle& c = CycleFor(maxEmisstion, emiisionSpeed);
        const auto key = std::make_pair(Key(addNum, plasFlg), uint32_t{0});
        const auto it = std::lower_bound(c.index.begin(), c.index.end(), key);
        if (it != c.index.end() && it->first == key.first) {
            const auto size = static_cast<int64_t>(c.states.size());
            int64_t k = it->second + frames;
            if (k >= size) k = c.lead + (k - c.lead) % (size - c.lead);
            const auto& s = c.states[static_cast<size_t>(k)];
            addNum = s.first;
            plasFlg = s.second;
            Show();
            return;
        }
    }
    for (int64_t i = 0; i < frames; ++i) Step();
    Show();
}

void ObjLiting::LitingOff() {
    if (mat) {
        mat->alpha = 0.0f;
        mat->active = false;
    }
    enabled = false;
}
