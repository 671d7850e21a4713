#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/dispo/models/dispo.h"

#include <QList>
#include <QStringList>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class AntwortAnFeld;
class AntwortAnWahl;
class Haken;
class Knopf;
class TextKnopf;

// "Dispo versenden" (key "dispo-versand"): everyone at the project with a usable address is
// ticked ("dispo-empfaenger-<key>"); "Dispo verschicken" ("dispo-verschicken") mails each ticked
// person a sheet of their own. While it sends, neither Escape nor the window's close nor a click
// beside it closes it; when the server does not answer in time it only points to the mailbox.
class DispoVersand : public Dialogfenster
{
    Q_OBJECT
public:
    DispoVersand(qint64 projektId, QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

    // No white space, one at sign with something before it, and a dot after it with something on
    // either side.
    static bool adresseBrauchbar(const QString &adresse);

    bool sendet() const { return m_sendet; }
    bool zeitUeberschritten() const { return m_zeitUeberschritten; }
    const std::optional<QStringList> &auswahl() const { return m_auswahl; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QCoro::Task<> _laden();
    void zeigeListe(const QList<Beteiligter> &beteiligte);
    void waehle(const QString &key, bool an);
    void _senden();
    QCoro::Task<> sende(QStringList empfaenger);
    void setzeSendet(bool sendet);
    void zeigeZeitUeberschritten();

    ProviderContainer &m_container;
    qint64 m_projektId;
    AntwortAnWahl *m_antwortAn;
    AntwortAnFeld *m_antwortAnFeld = nullptr;
    std::optional<QStringList> m_auswahl; // unset until the list is first shown
    QList<Haken *> m_haken;
    bool m_sendet = false;
    bool m_zeitUeberschritten = false;
    QVBoxLayout *m_inhalt;
    QWidget *m_laden;
    TextKnopf *m_abbrechen;
    Knopf *m_verschicken;
    TaskScope m_scope{QStringLiteral("Dispo-Versand gescheitert")};
};

namespace dispo_versand {

// Opens the mailing dialog over the window of `kontext`; completes when it is closed.
QCoro::Task<> zeige(QWidget *kontext, qint64 projektId, ProviderContainer &container = ProviderContainer::aktuell());

} // namespace dispo_versand

} // namespace quorvel
