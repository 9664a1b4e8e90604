/*
 * Carries out one perk draw from payment to display. GetParkGatya generates a record, stores it in
 * the given store slot, takes the payment and has the hub redraw its badges, then writes the same
 * record into the window. Name, effects and rarity go through ParkData and ParkView, so a drawn
 * perk reads as it does on the perk plates.
 */
#include "home/ParkGatyaWindow.h"

#include <algorithm>
#include <string>

#include "data/ParkData.h"
#include "data/ParkDataGenerate.h"
#include "home/HomeControoler.h"
#include "home/ParkPlate.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "services/SoundController.h"
#include "state/GlobalParam.h"
#include "state/ParkState.h"
#include "state/Points.h"
#include "state/SaveKeys.h"
#include "state/SettingManerger.h"

void ParkGatyaWindow::GetParkGatya(int parkDataIndex) {
    buildWidgets();
    const int price = GetState::GetGatyaPoint();
    const auto rec = ParkDataGenerate::ParkGenerate();
    GetState::SetGetItemData(rec, parkDataIndex);
    const int tickets = Keys::ParkGatyaTcikets.Get();
    // Tickets go first: grow points are spent, and GatyaBuyNum raised up to its cap, only when no
    // ticket is left.
    if (tickets <= 0) {
        Points::SpendGrow(price);
        Keys::GatyaBuyNum.Set(std::min(Keys::GatyaBuyNum.Get() + 1, SaveKeys::kMaxCount));
    } else {
        Points::SpendTicket();
    }
    if (homeControoler) homeControoler->ShowBage();

    const ui::Color c = ParkView::RarityColor(homeControoler, rec[0]);
    if (text[0]) text[0]->SetText(ParkData::GetParkName(rec[1], CurrentLang()));
    if (text[1]) text[1]->SetText(ParkView::EffectsText(rec[2], rec[3], rec[4], rec[5], "\n\n"));
    if (text[3]) {
        text[3]->SetText(ParkView::RarityName(homeControoler, rec[0]));
        text[3]->color = c;
    }
    if (iconSprite[0]) iconSprite[0]->spriteName = "Park_Icon_" + std::to_string(rec[1]);
    if (iconSprite[1]) iconSprite[1]->tint = c;
    // A bar may be a sprite or a progress bar, which keep their colour in different fields; a null
    // entry fails both casts and is skipped.
    for (ui::Node* b : bar) {
        if (auto* s = dynamic_cast<ui::Sprite*>(b))
            s->tint = c;
        else if (auto* p = dynamic_cast<ui::ProgressBar*>(b))
            p->fillColor = c;
    }
    if (window)
        if (auto* tw = window->GetTween(ui::TweenKind::Scale)) {
            // Rewound first so that the opening animation plays from its start on a repeated draw
            // too.
            tw->ResetToBeginning();
            tw->PlayForward();
        }
    if (homeControoler && homeControoler->setting && homeControoler->setting->soundController)
        homeControoler->setting->soundController->SoundPlay(rec[0] == 3 ? Sfx::Fanfare : Sfx::Chime);
}
