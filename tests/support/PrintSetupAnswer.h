#pragma once
// Answers the print set-up dialog of a text job, when `dialog` is it: the preview as the
// destination and `lines` lines per page, accepted. Other dialogs are left alone.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace plexon::test {

inline void answerPrintSetup(QDialog& dialog, int lines)
{
    if (dialog.objectName() != QLatin1String("foTipoImpr")) return;
    auto* destino = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    destino->setCurrentIndex(destino->findText(QStringLiteral("VISUALIZAR")));
    dialog.findChild<QLineEdit*>(QStringLiteral("MaskEdit1"))->setText(QString::number(lines));
    dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
}

}  // namespace plexon::test
