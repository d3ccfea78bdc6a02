/*
 * Builds the menu bar and returns pointers to its entries, through which the shell connects
 * handlers and sets enabled or checked states; the Qt objects belong to the bar and its menus, so
 * the pointers are good only while the bar lives.
 */
#include "shell/menus.h"

namespace vorla {

MainMenus BuildMenuBar(QMenuBar* bar) {
    MainMenus m;
    m.Mem_Game = bar->addMenu(QStringLiteral("遊戲選擇"));
    m.Mem_FreeGame = m.Mem_Game->addAction(QStringLiteral("自由模式"));
    m.Mem_LevelGame = m.Mem_Game->addAction(QStringLiteral("闖關模式"));
    m.Mem_Line01 = m.Mem_Game->addSeparator();
    m.Mem_Exit = m.Mem_Game->addAction(QStringLiteral("結束離開"));

    m.Mem_Option = bar->addMenu(QStringLiteral("聲音設定"));
    m.Mem_Music = m.Mem_Option->addAction(QStringLiteral("音樂"));
    m.Mem_Music->setCheckable(true);
    m.Mem_Sound = m.Mem_Option->addAction(QStringLiteral("音效"));
    m.Mem_Sound->setCheckable(true);

    m.Mem_Record = bar->addMenu(QStringLiteral("成績記錄"));
    m.Mem_Rf = m.Mem_Record->addAction(QStringLiteral("自由模式"));
    m.Mem_Rl = m.Mem_Record->addAction(QStringLiteral("闖關模式"));

    // Added to the bar itself, so a click triggers it without opening a menu.
    m.Mem_About = bar->addAction(QStringLiteral("說明"));
    return m;
}

}  // namespace vorla
