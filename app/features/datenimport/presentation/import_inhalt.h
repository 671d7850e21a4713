#pragma once

#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"
#include "features/datenimport/data/import_repository.h"
#include "import_zustand.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace quorvel {

class Fehlerkasten;
class GeheimFeld;
class ImportEinstieg;
class ImportLaeuft;
class ImportZuordnungsAnsicht;
class Knopf;
class TextKnopf;

// The import page, the last tab of the settings: it leads through one import at a time. In the
// entry view the user picks a target and a file, or fetches from Rentman with a token; the
// server's overview then opens the mapping view (sheet, columns, mode), where a check shows
// the preview and the run imports what it listed. The entry view also lists the recent runs,
// which can be undone and can load their article images. Above either view stand the error box
// and, while a call runs, the busy strip; one such call runs at a time.
//
// Everything the page holds goes with it: leaving the tab sends nothing, so an import that
// waits for its mapping is not discarded. The Rentman token is typed into the page's field,
// kept (after a successful fetch) only in memory for the image dialog, and never written.
class ImportInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit ImportInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~ImportInhalt() override;

    const ImportInhaltZustand &zustand() const { return m_z; }

private:
    void zeige();
    void uebernimm(ImportUebersicht uebersicht);
    ImportAktionen baueAktionen();
    std::shared_ptr<ImportRepository> repository() const;

    // Runs one long call of the page: none while another runs, the busy strip meanwhile, its
    // failure in the error box. Its result, or none when it did not run or failed.
    template<class T>
    QCoro::Task<std::optional<T>> mitLauf(QString text, std::function<QCoro::Task<T>()> aktion);

    QCoro::Task<> dateiWaehlen();
    QCoro::Task<> rentmanHolen();
    QCoro::Task<> blatt(qint64 blatt);
    void waehle(const QString &feld, std::optional<qint64> spalte);
    QCoro::Task<> pruefen();
    QCoro::Task<> ausfuehren();
    void abbrechen();
    QCoro::Task<> zuruecknehmen(qint64 lauf);
    QCoro::Task<> bilderLaden(qint64 lauf, qint64 offen);

    ProviderContainer &m_container;
    ImportInhaltZustand m_z;
    Fehlerkasten *m_fehlerkasten;
    ImportLaeuft *m_laeuft;
    ImportEinstieg *m_einstieg;
    QVBoxLayout *m_ansichten;
    QPointer<ImportZuordnungsAnsicht> m_zuordnung;
    int m_zuordnungNummer = -1;
    ImportAktionen m_aktionen;
    std::shared_ptr<einmalig::Schluesselpfand> m_laufSchluessel = std::make_shared<einmalig::Schluesselpfand>();
    TaskScope m_scope{QStringLiteral("Import")};
};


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
    // Every way of closing ("Später", "Schliessen", Escape, the window's close button) stops
    // the loop first.
    void done(int ergebnis) override;

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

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
    bool m_gezeichnet = false;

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
