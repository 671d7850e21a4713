#pragma once

#include "core/async/taskscope.h"
#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/auth/models/absenderinfo.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;

namespace quorvel {

class AuswahlFeld;
class Feld;
class Knopf;
class TextKnopf;

// "Absender": the user's reply-to address and the default of "Antworten an" in the send
// dialogs. The fields are filled once, from the first setting that arrives; later readings
// never overwrite what the user typed. Keys: "absender-dialog", "absender-adresse" (the input),
// "absender-vorgabe" (the dropdown), "absender-speichern", "absender-abbrechen",
// "absender-meldung", "absender-fehler".
class AbsenderDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit AbsenderDialog(QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeige(const AsyncValue<std::optional<AbsenderInfo>> &absender);
    void fuelle(const AbsenderInfo &info);
    void speichern();
    QCoro::Task<> speichere(QString adresse, QString vorgabe);
    void setzeBeschaeftigt(bool beschaeftigt);
    void setzeFehler(const QString &fehler);

    ProviderContainer &m_container;
    QString m_vorgabe = QStringLiteral("firma");
    bool m_gefuellt = false;
    bool m_beschaeftigt = false;

    QWidget *m_laden;
    QLabel *m_meldung;
    QWidget *m_formular;
    QLabel *m_einleitung;
    Feld *m_adresse;
    AuswahlFeld *m_vorgabeFeld;
    QLabel *m_fehler;
    TextKnopf *m_abbrechen;
    Knopf *m_speichern;
    TaskScope m_scope{QStringLiteral("Absender nicht gespeichert")};
};

namespace absender {

// Opens the sender dialog over the window of `kontext`; completes when it is closed.
QCoro::Task<> zeigeAbsenderDialog(QWidget *kontext);

} // namespace absender

} // namespace quorvel
