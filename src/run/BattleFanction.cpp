#include "run/BattleFanction.h"

#include <cmath>
#include <cstdio>

#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/ItemData.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/Rand.h"
#include "platform/ui/Widgets.h"
#include "rules/Chances.h"
#include "rules/Drops.h"
#include "rules/PlayerStats.h"
#include "run/BattleFanction.h"
#include "run/EventButtonControoler.h"
#include "run/EventControoler.h"
#include "run/EventTextControoler.h"
#include "run/GameControoler.h"
#include "run/seams/RoomObjects.h"
#include "services/SoundController.h"
#include "run/seams/UIView.h"
#include "state/GlobalParam.h"
#include "state/ItemState.h"
#include "state/SettingManerger.h"

// ---------------------------------------------------------------- BattleFanction

void BattleFanction::GetEnemyID(bool BossFlg) {
    if (BossFlg) {
        GlobalParam.enemyID = GameData::AreaData[GlobalParam.areaID][2];
    } else if (GlobalParam.enemyType != 0) {
        // Survivors: the rows open with depth; later rows weigh more the deeper the room.
        std::vector<std::pair<int, int>> list;
        int total = 0;
        for (int i = 0; i < EnemyData::SUVIVER_ENCOUNT_NUM; ++i) {
            const int* row = EnemyData::SuviverEncountDatas[i];
            if (row[EnemyData::SUV_START_ROOM] > GlobalParam.nowRoomID) break;
            int w = row[EnemyData::SUV_BASE_PAR] + i * GlobalParam.nowRoomID;
            if (w < 1) w = 1;
            list.emplace_back(row[EnemyData::SUV_ENEMY_ID], w);
            total += w;
        }
        int r = Rand::Range(0, total);
        int sum = 0;
        GlobalParam.enemyID = -1;
        for (auto& [id, w] : list) {
            sum += w;
            if (r < sum) {
                GlobalParam.enemyID = id;
                break;
            }
        }
    } else if (GlobalParam.loadEnemyIDFlg && GlobalParam.enemyID != -1) {
        GlobalParam.loadEnemyIDFlg = false;
    } else {
        GlobalParam.enemyID = GetState::GetEnemyID();
        Prefs::SetInt("EnemyID", GlobalParam.enemyID);
    }
    if (GlobalParam.enemyID < 0) GlobalParam.enemyID = 0;
    const int* row = EnemyData::EnemyDatas[GlobalParam.enemyID];
    GlobalParam.humanFlg = row[0] != 0;
    int hp = row[2];
    if (GlobalParam.humanFlg) {
        float f;
        if (Prefs::GetInt("SuvevleMode") == 1) {
            int room = GlobalParam.nowRoomID < 260 ? GlobalParam.nowRoomID : 260;
            f = static_cast<float>(room / 5) * 0.4f + 1.0f;
        } else {
            f = static_cast<float>(GlobalParam.maxRoomID / 5) * 0.2f +
                static_cast<float>(GameData::AreaData[GlobalParam.areaID][5]) / 10.0f;
        }
        hp = static_cast<int>(static_cast<float>(hp) * f);
    }
    GlobalParam.enemyMaxHP = hp;
    GlobalParam.enemyHP = hp;
    if (setting && setting->uIView) {
        setting->uIView->tmpEnemyHP = static_cast<float>(hp);
        setting->uIView->EnemyHPCounter();
    }
}

void BattleFanction::EnemyFastAttack() {
    // The opponent's blow is not exchanged in this build; the player gets the turn.
    GlobalParam.buttonActiveFlg = true;
    if (setting && setting->eventButtonControoler) setting->eventButtonControoler->ShowEventUI(1);
}

void BattleFanction::DefeatEnemy() {
    // Blows are not exchanged in this build: the fight is decided in the player's favour.
    GlobalParam.enemyHP = 0;
    if (GlobalParam.humanFlg) GlobalParam.humanAttackFlg = true;
    if (setting && setting->eventControoler) setting->eventControoler->HideEnemySprite(0);
    GlobalParam.nextStep = STEP::BATTLEWIN;
}
