#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

class AuswahlFeld;

// Where replies to one mail go: "firma" (the sender of the letterhead) or "ich" (the user's
// effective address); empty until the reply-to field sets the user's default.
//
// How a send dialog uses it: it owns one empty AntwortAnWahl, embeds an AntwortAnFeld with it
// (changeable while the dialog is not sending), and adds the choice to its request:
//
//     m_antwortAn = new AntwortAnWahl(this);
//     layout->addWidget(new AntwortAnFeld(m_antwortAn, true));
//     …
//     JsonObjekt koerper{{"an", an}};
//     m_antwortAn->schreibeIn(koerper);   // "antwort_an" only when there is a choice
class AntwortAnWahl : public QObject
{
    Q_OBJECT
public:
    explicit AntwortAnWahl(QObject *parent = nullptr);

    const std::optional<QString> &wert() const { return m_wert; }
    void setze(std::optional<QString> wert);

    // Adds "antwort_an" with the choice to a request body; nothing while there is none.
    void schreibeIn(JsonObjekt &koerper) const;

Q_SIGNALS:
    void geaendert();

private:
    std::optional<QString> m_wert;
};

// The dropdown "Antworten an" of the send dialogs (key "antwort-an"). It follows the user's
// sender setting: while there is none, or the setting names no effective address, it is hidden
// and takes no room, and the choice stays as it is. Once the setting is there, an empty choice
// becomes the user's default; from then on the choice is the user's, also when the setting is
// read anew.
class AntwortAnFeld : public QWidget
{
    Q_OBJECT
public:
    AntwortAnFeld(AntwortAnWahl *wahl, bool aenderbar, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());

    // Whether the user may change the choice now (not while the dialog sends).
    void setzeAenderbar(bool aenderbar);

protected:
    bool event(QEvent *e) override;

private:
    void zeige();
    // Shown or hidden; without a parent yet only remembered, so that it never opens a window.
    void setzeSichtbar(bool sichtbar);

    QPointer<AntwortAnWahl> m_wahl;
    AuswahlFeld *m_feld;
    std::optional<QString> m_wirksam;
    bool m_sichtbar = false;
};

} // namespace quorvel
