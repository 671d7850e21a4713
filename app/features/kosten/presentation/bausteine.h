#pragma once

#include "core/api/apiexception.h"
#include "core/ui/aktion.h"
#include "core/ui/feld.h"
#include "core/ui/marke.h"
#include "features/kosten/models/kosten.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quorvel {
class AuswahlFeld;
}

namespace quorvel::kosten {

// How a row or card of the cost page tells the page whether it holds typed but unsaved input
// (the row is known by its address).
using Melde = std::function<void(const void *zeile, bool ungespeichert)>;

} // namespace quorvel::kosten

// The compact controls and shared routines of the cost cards, also used by the mailbox, the
// documents of a project and the company settings.
namespace quorvel::kosten::bausteine {

// The kind of a cost badge or hint box: a type of its own beside the kit's MarkenArt, whose
// colours come from the theme's roles.
enum class MarkenArt { neutral, ok, warnung, fehler };

// The background and text colour of a kind: ok on the green container, warnung on the amber one,
// as the kit's ok and warn.
struct MarkenFarben
{
    QRgb grund;
    QRgb text;
};
MarkenFarben markenFarben(MarkenArt art);

// The small badge of the cost cards: 11 px, medium weight, radius 4, 6 px beside the text and
// 1 px above and below, in the colours of its kind.
class Marke final : public FlaechenMarke
{
    Q_OBJECT
public:
    Marke(const QString &text, MarkenArt art, QWidget *parent = nullptr);

    MarkenArt art() const { return m_art; }

private:
    MarkenArt m_art;
};

// Downloads a file with `laden` and opens it with the system; a failed download shows its
// error, a file the system does not open "Die Datei liess sich nicht öffnen.".
QCoro::Task<> dateiAnsehen(QWidget *kontext, std::function<QCoro::Task<QByteArray>()> laden, QString name);

// A write of a form that keeps a refusal in its own error box: an ApiException becomes the
// form's errors (its messages, else its German text) and the write yields nothing; any other
// failure passes on to the caller's error display.
template<class T>
QCoro::Task<std::optional<T>> behalteServerfehler(QCoro::Task<T> schreiben,
                                                  std::shared_ptr<std::optional<QStringList>> fehler)
{
    try {
        T antwort = co_await std::move(schreiben);
        co_return std::optional<T>(std::move(antwort));
    } catch (const ApiException &e) {
        *fehler = e.messages().isEmpty() ? QStringList{e.displayMessage()} : e.messages();
    }
    co_return std::nullopt;
}

// The texts of the messages in one snack bar, one per line; nothing for none.
void zeigeMeldungen(QWidget *kontext, const QList<Meldung> &meldungen);

// One receipt or offer file ("PDF oder Bild"); none when the user cancels.
QCoro::Task<std::optional<QString>> belegWaehlen();

// The dialog that blocks the window while a write of mitSperre runs: a spinner and the text.
// Neither Escape nor a click beside it closes it.
class SperrDialog final : public QDialog
{
    Q_OBJECT
public:
    SperrDialog(const QString &text, QWidget *parent);

    // Closes the dialog; it frees itself.
    void schliesse();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void reject() override {}

private:
    bool m_schliesst = false;
};

namespace detail {

// Opens the busy dialog over the window of `kontext` and closes it when the holder dies.
class Sperre
{
public:
    Sperre(QWidget *kontext, const QString &text);
    ~Sperre();
    Sperre(const Sperre &) = delete;
    Sperre &operator=(const Sperre &) = delete;

private:
    QPointer<SperrDialog> m_dialog;
};

} // namespace detail

// Runs a write behind the busy dialog with `text` and under aktion::mitFehleranzeige: its
// result, or nothing after a failure (whose message is shown). The dialog is closed after the
// write however it ended.
template<class T>
QCoro::Task<aktion::Ausgang<T>> mitSperre(QWidget *kontext, QString text, QCoro::Task<T> aktion)
{
    const detail::Sperre sperre(kontext, text);
    aktion::Ausgang<T> ergebnis = co_await aktion::mitFehleranzeige(kontext, std::move(aktion));
    co_return ergebnis;
}

} // namespace quorvel::kosten::bausteine

namespace quorvel::kosten {

// A box across the full width with a text at 13 px in the colours of a cost kind: 12 px inside,
// radius 8, 12 px free below.
class Hinweiskasten final : public QWidget
{
    Q_OBJECT
public:
    Hinweiskasten(const QString &text, bausteine::MarkenArt art, QWidget *parent = nullptr);

    QString text() const;
    bausteine::MarkenArt art() const { return m_art; }

private:
    QLabel *m_text;
    bausteine::MarkenArt m_art;
};

struct KleinesFeldParameter
{
    QString text = {};
    QString label = {};
    QString platzhalter = {};
    bool zahl = false; // right-aligned, the numeric keyboard; what is typed stays text
    bool bearbeitbar = true;
    std::function<void(const QString &)> beiAenderung = {};
    int zeilen = 1; // more: starts so many lines high and grows with its content
};

// The compact labelled text field of the cost cards: the kit's field (its wrapper and focus
// halo) without the space below and without any check of what is typed.
class KleinesFeld final : public Feld
{
    Q_OBJECT
public:
    explicit KleinesFeld(KleinesFeldParameter parameter, QWidget *parent = nullptr);
};

// One entry of a KleineAuswahl: its value and its text.
template<class T>
struct AuswahlEintrag
{
    T wert;
    QString text;
};

// What the compact dropdowns share whatever their value type: the kit's labelled dropdown over
// the entries' texts; it reports the index of a chosen entry and never an empty choice.
class KleineAuswahlBasis : public QWidget
{
    Q_OBJECT
public:
    AuswahlFeld *feld() const { return m_feld; }
    bool bearbeitbar() const;

protected:
    KleineAuswahlBasis(const QString &label, std::function<void(int)> gewaehlt, bool bearbeitbar,
                       const QString &hinweis, QWidget *parent);

    // The entries' texts and the index of the current one (none: no selection).
    void setzeTexte(const QStringList &texte, std::optional<int> aktuell);

private:
    AuswahlFeld *m_feld;
};

// The compact labelled dropdown of the cost cards over (value, text) pairs: full column width,
// texts cut with "…"; the current value shows only when an entry has it, else no entry is
// selected; disabled and greyed when not editable.
template<class T>
class KleineAuswahl final : public KleineAuswahlBasis
{
public:
    using Eintrag = AuswahlEintrag<T>;

    KleineAuswahl(const QString &label, std::optional<T> wert, const QList<Eintrag> &eintraege,
                  std::function<void(T)> beiAuswahl, bool bearbeitbar = true, const QString &hinweis = {},
                  QWidget *parent = nullptr)
        : KleineAuswahlBasis(label, [this](int i) { gewaehlt(i); }, bearbeitbar, hinweis, parent),
          m_beiAuswahl(std::move(beiAuswahl))
    {
        setze(wert, eintraege);
    }

    void setze(std::optional<T> wert, const QList<Eintrag> &eintraege)
    {
        m_eintraege = eintraege;
        QStringList texte;
        std::optional<int> aktuell;
        for (int i = 0; i < eintraege.size(); ++i) {
            texte.append(eintraege[i].text);
            if (wert && !aktuell && eintraege[i].wert == *wert)
                aktuell = i;
        }
        setzeTexte(texte, aktuell);
    }

private:
    void gewaehlt(int i)
    {
        if (i >= 0 && i < m_eintraege.size() && m_beiAuswahl)
            m_beiAuswahl(m_eintraege[i].wert);
    }

    QList<Eintrag> m_eintraege;
    std::function<void(T)> m_beiAuswahl;
};

// Fields in rows of equal columns: columns = floor((width + gap) / (minBreite + gap)), at least
// one and at most the number of fields, each (width − (columns − 1) × gap) / columns wide;
// worked out anew whenever the width changes.
class FeldRaster final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int standardLuecke = 8;

    FeldRaster(const QList<QWidget *> &kinder, int minBreite, int luecke = standardLuecke, QWidget *parent = nullptr);

    // The columns at a width.
    static int spalten(int breite, int minBreite, int anzahl, int luecke = standardLuecke);
    // The width of one column.
    static qreal spaltenBreite(int breite, int spalten, int luecke = standardLuecke);
};

} // namespace quorvel::kosten
