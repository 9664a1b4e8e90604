#include "state/SettingManerger.h"

#include "state/GlobalParam.h"

ui::InputFlags GameInputFlags() {
    return {&GlobalParam.WindowOpenFlg, &GlobalParam.buttonActiveFlg, &GlobalParam.yesNoWindowShowFlg};
}

ui::ModalStack& SettingManerger::Modal() {
    modal_.Bind(GameInputFlags());
    if (scene) modal_.SetRoot(&scene->Root());
    return modal_;
}

ui::ModalStack& ModalOf(SettingManerger* s) {
    if (s) return s->Modal();
    // It keeps no windows from call to call: a part alone outlives no scene's nodes.
    static ui::ModalStack alone;
    alone = ui::ModalStack();
    alone.Bind(GameInputFlags());
    return alone;
}
