#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/belege_aktion.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;

namespace quorvel {

class AntwortAnFeld;
class AntwortAnWahl;
class AuswahlFeld;
class EmpfaengerBlock;
class EmpfaengerWahl;
class Feld;
class Haken;
class Knopf;
class TextKnopf;

// The two columns of the send form: from `abWeite` px the form fills the space left of the
// side column, and each scrolls by itself; narrower, one scrolling column holds the form and
// the side column below it.
class VersandSpalten final : public QWidget
{
    Q_OBJECT
public:
    VersandSpalten(QWidget *haupt, QWidget *seite, int abWeite, int seitenBreite, QWidget *parent = nullptr);

    bool nebeneinander() const { return m_nebeneinander; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ordne(bool nebeneinander);

    QWidget *m_haupt;
    QWidget *m_seite;
    int m_abWeite;
    QScrollArea *m_links;
    QScrollArea *m_rechts;
    QScrollArea *m_eine;
    bool m_nebeneinander = false;
    bool m_geordnet = false;
};

// "Dokument versenden" (key "beleg-versand"): mails one document, or the cancellation of a
// cancelled one, with its PDF. It loads the form the server prepared once, lets the user pick
// recipients, a template, subject, message, the acceptance button and the reply-to address,
// and sends as a keyed irreversible step. A click beside it does not close it; Escape and
// "Abbrechen" close it only while nothing is being sent. What was typed stays when the
// sending is declined or fails.
class BelegVersand final : public Dialogfenster
{
    Q_OBJECT
public:
    BelegVersand(Beleg beleg, bool storno, QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());
    ~BelegVersand() override;

    bool sendet() const { return m_sendet; }
    EmpfaengerWahl *wahl() const { return m_wahl; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QCoro::Task<> _laden();
    void zeigeFehler(const QString &text);
    void _uebernehmen(const beleg::Versandformular &formular);
    QWidget *hauptSpalte();
    QWidget *seitenSpalte();
    QString _hinweis() const;
    void waehleVorlage(const QString &wert);
    void _geaendert();
    void _absenden();
    QCoro::Task<> sende();
    void setzeSendet(bool sendet);

    Beleg m_beleg;
    bool m_storno;
    ProviderContainer &m_container;
    std::optional<beleg::Versandformular> m_formular;
    EmpfaengerWahl *m_wahl = nullptr;
    AntwortAnWahl *m_antwortAn;
    qint64 m_vorlageId = 0;
    bool m_mitKnopf = false;
    bool m_sendet = false;
    std::shared_ptr<belege_aktion::Schluesselpfand> m_pfand = std::make_shared<belege_aktion::Schluesselpfand>();

    QWidget *m_laden = nullptr;
    EmpfaengerBlock *m_block = nullptr;
    AuswahlFeld *m_vorlage = nullptr;
    Feld *m_betreff = nullptr;
    Feld *m_nachricht = nullptr;
    Haken *m_knopf = nullptr;
    AntwortAnFeld *m_antwortAnFeld = nullptr;
    TextKnopf *m_abbrechen = nullptr;
    QLabel *m_grund = nullptr;
    Knopf *m_absenden = nullptr;
    TaskScope m_scope{QStringLiteral("Dokument versenden")};
};

namespace beleg_versand {

// Opens the send dialog for `beleg` (with `storno`, the mail of its cancellation) over the
// window of `kontext`, 24 px from its edges and at most 1000 × 820; completes when it closes.
QCoro::Task<> zeigeVersand(QWidget *kontext, Beleg beleg, bool storno = false,
                           ProviderContainer &container = ProviderContainer::aktuell());

// "Bereits versendet am 05.03.2024 14:07 an a@x.de, CC b@x.de."
QString bisher(const Beleg &beleg);

} // namespace beleg_versand

} // namespace quorvel
