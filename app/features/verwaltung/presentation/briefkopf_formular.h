#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/feld.h"
#include "features/verwaltung/presentation/briefkopf_teile.h"
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/models/briefkopf_felder.h"
#include "navigation/verlassenschutz.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class Beschriftung;
class BogenKarte;
class Fehlerkasten;
class FormularKnoepfe;
class FormularSeite;
class Haken;
class Karte;
class Knopf;
class Meldung;
class MusterKnopf;
class Optionspunkt;
class RaenderKarte;
class TextKnopf;

// The form of one letterhead: sender, tax and bank, logo, letter paper, margins, dispatch and
// e-mail signature as far as the server offers them; checked before it is saved, deleted from
// here. While it holds changes (a chosen file counts), leaving asks first.
// Object name: "briefkopf-<id>" or "briefkopf-neu".
class BriefkopfFormular : public QWidget
{
    Q_OBJECT
public:
    explicit BriefkopfFormular(Briefkopf briefkopf, BriefkopfDateiWahl waehler = {}, QWidget *parent = nullptr,
                               ProviderContainer &container = ProviderContainer::aktuell());
    ~BriefkopfFormular() override;

    QStringList fehler() const;
    bool istBeschaeftigt() const { return beschaeftigt; }
    // A save asked for the form to start afresh from the letterhead as the server now has it.
    bool abgeloest() const { return m_abgeloest; }
    const std::optional<QString> &gewaehltesLogo() const { return logoDatei; }
    // The sheet files chosen in the letter-paper card (none without the card).
    QMap<int, QString> gewaehlteBoegen() const;

    // The current values.
    BriefkopfFelder _jetzt() const;
    // Whether sheet files are in use: the own-letter-paper switch where the letterhead has one.
    bool _bogenKarte() const;
    bool _geaendert() const;
    // The checks run on save: logo height and signature, then margins, address and font.
    QStringList _pruefe(const BriefkopfFelder &werte) const;
    QStringList _randFehler(const BriefkopfFelder &werte) const;

private:
    bool _neu() const { return !m_briefkopf.id.has_value(); }

    // The cards (briefkopf_karten.cpp).
    // The field of one form key, starting with its loaded text; nullptr for a key the letterhead
    // does not offer.
    Feld *_f(const QString &schluessel, FeldParameter p);
    QWidget *_schalterKarte();
    QWidget *absenderKarte();
    QWidget *steuerKarte();
    QWidget *logoKarte();
    QWidget *bogenKarte();
    QWidget *raenderKarte();
    QWidget *versandKarte();
    QWidget *_signaturKarte();
    QWidget *_signaturArtWahl();
    QWidget *_signaturHtmlFelder();
    QWidget *knopfLeiste();

    // Shows the state: chosen files, hints that follow the switches, the notes, busy buttons.
    void zeigeZustand();
    void setzeBeschaeftigt(bool an);
    void _randGeaendert();
    void zeigeRaender();
    void zeigeHinweise(const QHash<qint64, QStringList> &alle);
    void zurListe();

    void _logoWaehlen();
    QCoro::Task<> _logoEntfernen();
    QCoro::Task<> _speichern();
    QCoro::Task<> _loeschen();
    QCoro::Task<bool> _darfGehen();
    QCoro::Task<> _abbrechen();

    ProviderContainer &m_container;
    Briefkopf m_briefkopf;
    BriefkopfDateiWahl m_waehler;

    // The state of the form.
    QMap<QString, Feld *> eingaben;
    BriefkopfFelder _vorher;
    bool _standard = false;
    bool _hatLogo = false;
    bool _eigenes = false;
    bool _sigAn = false;
    bool _sigLogo = false;
    QString _sigArt;
    std::optional<QString> logoDatei;
    bool beschaeftigt = false;
    bool m_abgeloest = false;
    VerlassenSchutz::Anmeldung schutz;

    // What shows the state.
    FormularSeite *m_seite = nullptr;
    Fehlerkasten *m_fehlerkasten = nullptr;
    QWidget *m_satzAn = nullptr;
    QWidget *m_satzAus = nullptr;
    QWidget *m_satzBogenBleibt = nullptr;
    BogenKarte *m_bogenKarte = nullptr;
    QWidget *m_logoGespeichert = nullptr;
    Knopf *m_logoEntfernen = nullptr;
    Beschriftung *m_logoTitel = nullptr;
    QLabel *m_logoName = nullptr;
    TextKnopf *m_logoVerwerfen = nullptr;
    Knopf *m_logoWaehlen = nullptr;
    QList<Optionspunkt *> m_sigArtPunkte;
    Meldung *m_sigBericht = nullptr;
    RaenderKarte *m_raender = nullptr;
    FormularKnoepfe *m_knoepfe = nullptr;
    MusterKnopf *m_muster = nullptr;
    Knopf *m_loeschen = nullptr;

    TaskScope m_scope{QStringLiteral("Briefkopf nicht gespeichert")};
};

// The target of the letterhead form: only for users who may manage the settings; loads the
// letterhead (or the server's template of a new one) with a retry when that fails and shows its
// form. A form that a save replaced starts afresh from the letterhead loaded after it.
class BriefkopfFormularScreen : public QWidget
{
    Q_OBJECT
public:
    explicit BriefkopfFormularScreen(std::optional<qint64> briefkopfId, BriefkopfDateiWahl waehler = {},
                                     QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
};

} // namespace quorvel
