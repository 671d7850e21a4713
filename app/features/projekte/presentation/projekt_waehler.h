#pragma once

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "navigation/projektwaehlerbefehl.h"
#include "core/providers/provider.h"
#include "core/ui/klickflaeche.h"
#include "features/projekte/models/projekt.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ProjektWaehlerPanel;

namespace projekt_waehler {

// A group of hits in the panel: an optional heading and its projects.
struct Gruppe
{
    QString titel;
    QList<ProjektVorschlag> eintraege;
};

// Where the panel lies in the window, for the button's rectangle `knopf` (window coordinates)
// in a window of `fenster`: x and y of its top left corner, its width and its greatest height.
struct Platz
{
    int x = 0;
    int y = 0;
    int breite = 0;
    int hoechstens = 0;
};
Platz platz(const QRect &knopf, const QSize &fenster);

} // namespace projekt_waehler

// The project picker: "+ Projekt öffnen" at the end of the project tab strip (or, with no tab
// open, an invisible anchor of no size that Tab passes by), which opens a panel under it with a
// search field and, before anything is typed, the recently opened and the running projects.
// Typed text searches the server 180 ms after the last key; choosing a hit opens the project
// in its tab. While it is shown it answers Strg+O.
class ProjektOeffnenKnopf : public Klickflaeche
{
    Q_OBJECT
public:
    static constexpr qint64 suchVerzoegerung = 180;

    // `hinweis`: the tooltip, the shell's hint with the shortcut.
    ProjektOeffnenKnopf(bool unsichtbar, QString hinweis, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());
    ~ProjektOeffnenKnopf() override;

    bool unsichtbar() const { return m_unsichtbar; }
    bool offen() const;
    ProjektWaehlerPanel *panel() const;
    // The row highlighted by the keyboard, −1 for none.
    int markiert() const { return m_markiert; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void umschalten();
    void auf();
    void zu(bool fokusZumKnopf = false);
    void perKuerzel();
    void getippt();
    void suchen(const QString &query);
    QCoro::Task<> sucheAufDemServer(QString query, int anfrage);
    void zeigeGruppen(QList<projekt_waehler::Gruppe> gruppen, const QString &query);
    bool taste(QKeyEvent *e);
    void oeffne(qint64 projektId);
    int zeilen() const;
    void markiere(int zeile);
    void folgeFenster();
    void platziere();

    ProviderContainer &m_container;
    bool m_unsichtbar;
    bool m_fokusSichtbar = false;
    QPointer<ProjektWaehlerPanel> m_panel; // lies in the window, which may go first
    std::unique_ptr<Wecker> m_wecker;
    std::optional<QString> m_letzteAnfrage;
    int m_zaehler = 0;
    std::optional<QList<projekt_waehler::Gruppe>> m_gruppen;
    QString m_gruppenQuery;
    int m_markiert = -1;
    ProjektWaehlerBefehl::Anmeldung m_befehl;
    QList<QPointer<QWidget>> m_kette; // this button and its ancestors, whose moves move the panel
    TaskScope m_scope{QStringLiteral("Projektwahl")};
};

} // namespace quorvel
