#pragma once

#include "feld.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class AuswahlFeld;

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

// The compact labelled text field of cards with many fields side by side: the kit's field (its
// wrapper and focus halo) without the space below and without any check of what is typed.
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

// The compact labelled dropdown beside KleinesFeld, over (value, text) pairs: full column width,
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

} // namespace quorvel
