/*
 * Builds the maintenance notice and, when given a positive time, rewrites its countdown from a
 * one-second timer that OK also stops.
 */
#include "dialog/MaintenanceDialog.h"

#include "base/Create.h"
#include "util/Util.h"

MaintenanceDialog* MaintenanceDialog::create(int seconds) {
    return eng::createWith<MaintenanceDialog>(&MaintenanceDialog::initWithSeconds, seconds);
}

bool MaintenanceDialog::initWithSeconds(int seconds) {
    if (!Dialog::init()) return false;
    m_seconds = seconds;
    eng::Sprite* bg = addBackground(kErrorBackground);
    addText(bg, "Server Maintenance", 50, eng::Vec2(bw() / 2, bh() / 2 + 140));
    // With a countdown the text moves up 30 to leave room for the label 50 below the middle;
    // otherwise it stays centred.
    addText(bg, "Server is down for maintenance,\nplease try again later.", 40,
            eng::Vec2(bw() / 2, seconds > 0 ? bh() / 2 + 30 : bh() / 2));
    if (seconds > 0) {
        m_countdown = addText(bg, Util::formatTimeout(seconds), 40, eng::Vec2(bw() / 2, bh() / 2 - 50));
        m_countdown->setColor(eng::Color3B(255, 0, 0));
    }
    addButton(bg, "ui/dialog/error/ok_btn.png", eng::Vec2(bw() / 2, 50), &MaintenanceDialog::centerAction);
    schedule(&MaintenanceDialog::updateTime, 1.0f);
    return true;
}

void MaintenanceDialog::updateTime(float) {
    // Counting down comes first: from 3 the label shows 2, then 1, and the tick that reaches 0
    // only removes the timer. Starting from 0, the first tick gives -1 and ends it too.
    --m_seconds;
    if (m_seconds > 0) {
        if (m_countdown) m_countdown->setString(Util::formatTimeout(m_seconds));
        return;
    }
    unschedule(&MaintenanceDialog::updateTime);
}

void MaintenanceDialog::centerAction(eng::Ref*) {
    unschedule(&MaintenanceDialog::updateTime);
    Util::gameExit();
    dismiss();
}
