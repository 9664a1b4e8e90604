#include "home/ScialWindow.h"

#include "platform/ui/Widgets.h"
#include "services/ServiceSettings.h"
#include "state/GlobalParam.h"
#include "state/SettingManerger.h"

const char* const ScialWindow::ReviewTextJp =
    "ここまで遊んでくださり\nありがとうございます\n\nもしよろしければ\nこのゲームのレビューを\n書いていただけませんか？";
const char* const ScialWindow::ReviewTextEn = "Thank you for\nplaying so far!\n\nWould you care to\nwrite a review?";

void ScialWindow::ShowReviewWindow() {
    // The prompt covers the hub until a moment after it is closed (a tap on its close must not
    // reach the room behind).
    ModalOf(setting).Take(ui::Hold::Layer);
    buildWidgets();
    if (window) window->active = true;
    if (label) label->SetText(GlobalParam.langage == 1 ? ReviewTextEn : ReviewTextJp);
}

void ScialWindow::ReviewWebJump() { WebAddresses::Open(WebAddresses::StorePage); }

void ScialWindow::CloseReviewButton() {
    if (!window || !window->active) return;
    window->active = false;
    Invoke("Off", 0.2f, [this] { Off(); });
}

void ScialWindow::Off() { ModalOf(setting).Settle(ui::Hold::Layer); }
