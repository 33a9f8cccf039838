#pragma once

class QCoreApplication;

// Makes Qt's own texts (message box buttons, a box's context menu) Ukrainian, where the
// system has Qt's Ukrainian translation.
void useUkrainianQtTexts(QCoreApplication &app);
