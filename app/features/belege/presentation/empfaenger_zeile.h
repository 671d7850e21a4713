#pragma once

#include "core/ui/klickflaeche.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "features/belege/presentation/empfaenger_liste.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

class FeldRandKnopf;

// The field of a recipient row: the row's value on one line with the chevron at its right end;
// red border with an error, grey ground while the addresses cannot be changed. Its `text` is
// the value as shown (the placeholder for an empty row).
class EmpfFeld final : public Klickflaeche
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    EmpfFeld(std::function<bool(QKeyEvent *)> taste, std::function<void()> tippen, QWidget *parent = nullptr);

    void zeige(const EmpfZeile &zeile, bool fehler, bool aenderbar);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::function<bool(QKeyEvent *)> m_taste;
    QString m_adresse;
    QString m_beschriftung;
    bool m_fehler = false;
    bool m_aenderbar = true;
};

// The width of a row's kind column; the block's links under the rows start after it.
inline constexpr int empfaengerArtBreite = 40;

// One recipient row: the kind ("An", "CC", "BCC") with its tooltip, the field
// ("empf-<art>-<n>") that opens the row's list of suggestions, the remove button of a copy row
// ("empf-weg-<art>-<n>"), the row's error below ("empf-fehler-<art>-<n>") and, under the first
// BCC row, the BCC note. The list is searched as the user types; arrows, Return, Escape and Tab
// work in it, and a tap beside it closes it with the search text taken over.
class EmpfZeileFeld final : public QWidget
{
    Q_OBJECT
public:
    EmpfZeileFeld(EmpfaengerWahl *wahl, int id, std::function<void()> weg, QWidget *parent = nullptr);
    ~EmpfZeileFeld() override;

    // `n`: the row's place among the rows of its kind; `ersteBcc`: the note stands under it.
    void zeige(const EmpfZeile &zeile, int n, const std::optional<QString> &fehler, bool aenderbar, bool ersteBcc);

    int id() const { return m_id; }
    EmpfFeld *feld() const { return m_feld; }
    bool offen() const { return m_liste && m_liste->offen(); }
    EmpfListe *liste() const { return m_liste; }
    int markiert() const { return m_markiert; }

    // Opens the list with `zeichen` as the search text (nothing while it cannot be changed).
    void oeffnen(const QString &zeichen = {});
    void schliessen(bool uebernehmen = false, bool fokus = true);
    void waehle(const EmpfEintrag &eintrag);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool tasteFeld(QKeyEvent *e);
    bool tasteSuche(QKeyEvent *e);
    void tippen();
    void sucheGeaendert();
    void zeigeListe();
    void fokusWeiter();

    QPointer<EmpfaengerWahl> m_wahl;
    int m_id;
    EmpfZeile m_zeile;
    bool m_aenderbar = true;
    std::function<void()> m_weg;
    EmpfFeld *m_feld;
    FeldRandKnopf *m_wegKnopf = nullptr;
    QLabel *m_fehler;
    QLabel *m_bccHinweis;
    QPointer<EmpfListe> m_liste;
    EmpfInhalt m_inhalt;
    QList<EmpfEintrag> m_waehlbare;
    int m_markiert = -1;
};

} // namespace quorvel
