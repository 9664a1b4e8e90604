#pragma once
#include <functional>
#include <string>

// Rewarded videos, full-screen adverts and banners. No network: the desktop and the text
// front-end use a local stand-in that draws the break itself; tests script the outcome.
namespace Ads {
enum class VideoResult { Completed, Closed, Failed };
bool RewardedReady();
// Shows a rewarded video; `done` is called once with the outcome and the advertiser name
// ("local" for our stand-in). Failed when none could be shown.
void ShowRewarded(std::function<void(VideoResult, const std::string& advertiser)> done);
bool InterstitialReady();  // the desktop/local stand-in is never ready
void ShowInterstitial();
void ShowBanner();  // accepted and ignored on the desktop
void HideBanner();
void UseLocal();  // default: the full-screen break drawn by us (~15 s countdown, `video.close`)
void UseScripted();  // tests: ready/fail/complete/close-early on command
namespace Scripted {
void SetReady(bool);
void FailNext();
void Complete();
void CloseEarly();
// Whether a scripted video waits for Complete/CloseEarly; full-screen adverts shown so far.
bool Pending();
int InterstitialsShown();
}  // namespace Scripted

// The local break's length in seconds.
constexpr float kLocalVideoSeconds = 15.0f;
// A process starts with the local stand-in and no pending video (tests call it in SetUp).
void Reset();
}  // namespace Ads
