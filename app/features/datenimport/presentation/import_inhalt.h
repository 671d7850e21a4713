#pragma once

#include "core/async/taskscope.h"
#include "core/ui/dialog.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QProgressBar;

namespace quorvel {

class GeheimFeld;
class Knopf;
class TextKnopf;

// Loads the article images of an import run from Rentman: the server fetches one portion per
// call and answers how many are still open; the dialog calls again at once until none is, the
// user stops, or a call fails (then the token field is offered again, with the counts and
// failures kept). With a token it starts by itself after it is first shown; without one the
// user types it. The token lives only in the dialog's field.
//
// Closing ("Später", "Schliessen", Escape) stops the loop: a call under way is not cancelled,
// its answer is dropped. A click beside the dialog does not close it.
//
// Keys: "bilder-token" (the input), "bilder-starten", "bilder-schliessen"; for tests also
// "bilder-text", "bilder-fortschritt", "bilder-stand" and "bilder-fehler".
class BilderDialog : public Dialogfenster
{
    Q_OBJECT
public:
    // `offen`: the images open when the dialog opens; `token`: the one the page kept from its
    // fetch from Rentman, or none.
    BilderDialog(qint64 lauf, qint64 offen, std::optional<QString> token, QWidget *parent);
    ~BilderDialog() override;

public Q_SLOTS:
    // Escape and the close button: stop, then close.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void laden();
    QCoro::Task<> ladeSchleife(QString token);
    void uebernimm(qint64 offen, qint64 gesamt, const QStringList &fehler, std::optional<QString> meldung);
    void zeige();
    bool tokenFeld() const;
    qint64 gesamtZahl() const;

    const qint64 m_lauf;
    const qint64 m_offenAnfangs;
    const bool m_tokenGegeben;

    bool m_laedt = false;
    bool m_fertig = false;
    bool m_gestoppt = false;
    bool m_tokenNochmal = false;
    qint64 m_offen;
    qint64 m_gesamt = 0;
    std::optional<QString> m_meldung;
    QStringList m_fehler;
    bool m_ersteAnzeige = true;

    QLabel *m_text;
    GeheimFeld *m_tokenEingabe;
    QProgressBar *m_fortschritt;
    QLabel *m_stand;
    QLabel *m_fehlerListe;
    Knopf *m_starten;
    TextKnopf *m_schliessen;
    TaskScope m_scope{QStringLiteral("Bilder laden")};
};

namespace import_inhalt {

// Opens the image dialog for run `lauf` over the page `kontext` and waits until it is closed.
QCoro::Task<> zeigeBilderDialog(QWidget *kontext, qint64 lauf, qint64 offen, std::optional<QString> token);

} // namespace import_inhalt

} // namespace quorvel
