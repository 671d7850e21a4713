#pragma once

#include "core/ui/dialog.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quorvel {

// "Diesem Server vertrauen?": names the server that e-mail and password are about to go to and
// whether it lies under the product's domain. Keys: "vertrauen-host", "vertrauen-quorvel" or
// "vertrauen-fremd", "vertrauen-nein", "vertrauen-ja". Confirming stores nothing by itself.
class ServerVertrauenDialog : public Dialogfenster
{
    Q_OBJECT
public:
    // `adresse` in canonical form.
    ServerVertrauenDialog(const QString &adresse, QWidget *parent);
};

// Asks about the server at the canonical `adresse`: true only for "Diesem Server vertrauen";
// "Abbrechen", Escape and any other way of closing give false.
QCoro::Task<bool> zeigeServerVertrauen(QWidget *kontext, QString adresse);

} // namespace quorvel
