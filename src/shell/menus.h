// The main window's menu bar.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vorla {

struct MainMenus {
    QMenu* Mem_Game = nullptr;        // "遊戲選擇"
    QAction* Mem_FreeGame = nullptr;  // "自由模式"
    QAction* Mem_LevelGame = nullptr; // "闖關模式"
    QAction* Mem_Line01 = nullptr;    // separator
    QAction* Mem_Exit = nullptr;      // "結束離開"
    QMenu* Mem_Option = nullptr;      // "聲音設定"
    QAction* Mem_Music = nullptr;     // "音樂", checkable
    QAction* Mem_Sound = nullptr;     // "音效", checkable
    QMenu* Mem_Record = nullptr;      // "成績記錄"
    QAction* Mem_Rf = nullptr;        // "自由模式"
    QAction* Mem_Rl = nullptr;        // "闖關模式"
    QAction* Mem_About = nullptr;     // "說明", an item of the bar itself
};

// Fills the bar with the game's menus, every item enabled and unchecked.
MainMenus BuildMenuBar(QMenuBar* bar);

}  // namespace vorla
