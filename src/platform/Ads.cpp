#include "platform/Ads.h"

#include <utility>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Recording.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ModalStack.h"

namespace {
using Done = std::function<void(Ads::VideoResult, const std::string&)>;

bool scripted = false;
bool scriptedReady = true;
bool failNext = false;
int interstitials = 0;
Done pending;  // the scripted video waiting for its outcome

// Hands the outcome over once; the callback may start another video.
void Finish(Ads::VideoResult r, const char* who) {
    Done d = std::move(pending);
    pending = nullptr;
    if (d) d(r, who);
}

// The local break: a full-screen panel over the current scene that counts down and reports
// "watched to the end" when the count reaches 0, or "closed" when its button is pressed first.
// The count is moved by delayed calls, one a second, so a front-end that draws on change
// sleeps between them instead of running frames for the whole break.
class VideoBreak : public ui::Sprite {
public:
    explicit VideoBreak(Scene& s) : ui::Sprite("videoBreak") { clock.scene = &s; }
    void Start() {
        const int seconds = static_cast<int>(Ads::kLocalVideoSeconds);
        // Each call is timed from the start, so the count does not drift with frame lengths.
        for (int k = 1; k < seconds; ++k)
            clock.Invoke("tick" + std::to_string(k), static_cast<float>(k), [this, left = seconds - k] {
                if (count) count->SetText(std::to_string(left));
            });
        clock.Invoke("end", Ads::kLocalVideoSeconds, [this] { End(Ads::VideoResult::Completed); });
    }
    void End(Ads::VideoResult r) {
        if (finished) return;
        finished = true;
        // Hidden, not destroyed: this may run inside the tree walk or the button's own tap.
        // The next break removes it (and its pending calls with it).
        active = false;
        clock.scene->Timers().RemoveOwner(&clock);
        Done d = std::move(done);
        if (d) d(r, "local");
    }
    bool finished = false;
    ui::Label* count = nullptr;
    Done done;

private:
    // Owns the break's delayed calls; they go with the panel.
    Component clock;
};

}  // namespace

namespace Ads {

bool RewardedReady() { return scripted ? scriptedReady : SceneManager::Current() != nullptr; }

void ShowRewarded(std::function<void(VideoResult, const std::string&)> done) {
    if (scripted) {
        if (!scriptedReady || failNext || pending) {
            failNext = false;
            if (done) done(VideoResult::Failed, "scripted");
            return;
        }
        pending = std::move(done);
        return;
    }
    Scene* s = SceneManager::Current();
    ui::Node* old = s ? s->Root().Find("videoBreak") : nullptr;
    if (!s || (old && old->active)) {
        if (done) done(VideoResult::Failed, "local");
        return;
    }
    if (old) old->Destroy();
    auto* panel = s->Root().AddChild<VideoBreak>(*s);
    panel->spriteName = "ui_blackout";
    panel->tint = ui::Color{0.02f, 0.02f, 0.03f, 0.96f};
    panel->pivot = {0, 0};
    panel->size = {ui::kDesignWidth, ui::kDesignHeight};
    panel->depth = 1000;
    panel->tappable = true;
    panel->blocksInput = true;
    ui::ModalStack::Know(panel);
    panel->description = "video break";
    // An opaque backing: nothing of the scene shows through the break.
    auto* back = panel->AddChild<ui::ProgressBar>("video.back");
    back->pivot = {0, 0};
    back->size = panel->size;
    back->backColor = back->fillColor = ui::Color::Rgb(0x08080a);
    back->frameSprite.clear();
    auto* title = panel->AddChild<ui::Label>("video.title");
    title->pos = {375, 520};
    title->size = {640, 120};
    title->fontSize = 40;
    title->align = ui::Align::Center;
    title->color = ui::Color::Rgb(0xe8dcc0);
    const bool ja = Device::IsJapanese();
    title->SetText(ja ? "ひと休み" : "A short break");
    auto* count = panel->AddChild<ui::Label>("video.countdown");
    count->pos = {375, 680};
    count->size = {300, 140};
    count->fontSize = 110;
    count->align = ui::Align::Center;
    count->color = ui::Color::Rgb(0xffdd88);
    count->SetText(std::to_string(static_cast<int>(kLocalVideoSeconds)));
    panel->count = count;
    auto* close = panel->AddChild<ui::Button>("video.close");
    close->pos = {640, 110};
    close->size = {150, 90};
    close->shortcut = "escape";
    close->description = "close the break";
    close->caption = close->AddChild<ui::Label>("caption");
    close->caption->size = {140, 60};
    close->caption->fontSize = 30;
    close->caption->align = ui::Align::Center;
    close->caption->SetText(ja ? "閉じる" : "Close");
    panel->done = std::move(done);
    close->onClick = [panel] { panel->End(VideoResult::Closed); };
    panel->Start();
}

bool InterstitialReady() { return scripted && scriptedReady; }

void ShowInterstitial() {
    if (InterstitialReady()) ++interstitials;
}

void ShowBanner() {}
void HideBanner() {}

// What decides an advert's outcome comes from outside the game: each is recorded as input.
void UseLocal() {
    Recording::OnAds("local");
    scripted = false;
}
void UseScripted() {
    Recording::OnAds("scripted");
    scripted = true;
}

void Reset() {
    scripted = false;
    scriptedReady = true;
    failNext = false;
    interstitials = 0;
    pending = nullptr;
}

namespace Scripted {
void SetReady(bool r) {
    Recording::OnAds(r ? "ready on" : "ready off");
    scriptedReady = r;
}
void FailNext() {
    Recording::OnAds("fail");
    failNext = true;
}
void Complete() {
    Recording::OnAds("complete");
    Finish(VideoResult::Completed, "scripted");
}
void CloseEarly() {
    Recording::OnAds("close");
    Finish(VideoResult::Closed, "scripted");
}
bool Pending() { return static_cast<bool>(pending); }
int InterstitialsShown() { return interstitials; }
}  // namespace Scripted
}  // namespace Ads
