// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Makes Qt's own texts (message box buttons, a box's context menu) Ukrainian, where the
// system has Qt's Ukrainian translation; a message box's OK button says «Гаразд» everywhere.
void useUkrainianQtTexts(QCoreApplication &app);
