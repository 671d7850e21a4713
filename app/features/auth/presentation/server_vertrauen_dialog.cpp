/*
 * Builds the question whether a server may receive the user's e-mail address and password, and
 * turns the answer into an awaitable yes or no. The constructor stacks the paragraphs in one
 * column and chooses one of them by whether the address counts as a Quorvel address; the buttons
 * do nothing but accept or reject the dialog. zeigeServerVertrauen creates the dialog, suspends
 * until it is closed and reduces its result to a bool.
 */
#include "server_vertrauen_dialog.h"

#include "core/einstellungen.h"
#include "core/server_adresse.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int vertrauenBreite = 360;

QLabel *absatz(const QString &text, const TextStil &stil, QWidget *parent)
{
    auto *label = textLabel(text, stil, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ServerVertrauenDialog::ServerVertrauenDialog(const QString &adresse, QWidget *parent)
    : Dialogfenster(QStringLiteral("Diesem Server vertrauen?"), parent)
{
    setObjectName(QStringLiteral("server-vertrauen"));
    // Minimum and maximum are equal, which pins the width to 360 + 48 = 408 pixels. Long texts
    // therefore wrap, as absatz sets it, instead of widening the dialog.
    setMinimumWidth(vertrauenBreite + 48);
    setMaximumWidth(vertrauenBreite + 48);

    auto *spalte = new QWidget(this);
    spalte->setMaximumWidth(vertrauenBreite);
    auto *layout = new QVBoxLayout(spalte);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(absatz(QStringLiteral("Ihr meldet euch zum ersten Mal an diesem Server an. E-Mail-Adresse und "
                                            "Passwort gehen dorthin:"),
                             Schrift::text(), spalte));

    auto *host = absatz(serverOhneSchema(adresse), TextStil{thema::schrift(18, 700), farbe::c(farbe::text)}, spalte);
    host->setObjectName(QStringLiteral("vertrauen-host"));
    // Selectable by mouse and keyboard, so the host can be copied and compared character by
    // character.
    host->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(host);

    const QString domain = einstellungen::produktDomain;
    QLabel *art = nullptr;
    // Exactly one of the two labels is built, and its object name tells which case was met.
    if (istQuorvelAdresse(adresse)) {
        art = absatz(QStringLiteral("Das ist eine Quorvel-Adresse (sie endet auf ") + domain + QStringLiteral(")."),
                     Schrift::text(), spalte);
        art->setObjectName(QStringLiteral("vertrauen-quorvel"));
    } else {
        art = absatz(QStringLiteral("Das ist keine Quorvel-Adresse (sie endet nicht auf ") + domain
                         + QStringLiteral("). Vertraut ihr nur, wenn ihr den Betreiber dieses Servers kennt."),
                     TextStil{thema::schrift(14), farbe::c(farbe::fehler)}, spalte);
        art->setObjectName(QStringLiteral("vertrauen-fremd"));
    }
    layout->addWidget(art);

    layout->addWidget(absatz(QStringLiteral("Achtet auf die genaue Schreibweise, etwa bei Tippfehlern. Gefragt wird nur "
                                            "dieses eine Mal."),
                             Schrift::text(), spalte));
    inhalt()->addWidget(spalte);

    auto *nein = new TextKnopf(QStringLiteral("Abbrechen"), [this] { reject(); }, this);
    nein->setObjectName(QStringLiteral("vertrauen-nein"));
    knoepfe()->addWidget(nein);
    auto *ja = new Knopf({.text = QStringLiteral("Diesem Server vertrauen"), .onPressed = [this] { accept(); },
                          .art = KnopfArt::primaer},
                         this);
    ja->setObjectName(QStringLiteral("vertrauen-ja"));
    knoepfe()->addWidget(ja);
}

QCoro::Task<bool> zeigeServerVertrauen(QWidget *kontext, QString adresse)
{
    // The parent is the top-level window around kontext; a null kontext gives a dialog without a
    // parent.
    auto *dialog = new ServerVertrauenDialog(adresse, kontext ? kontext->window() : nullptr);
    // Lives in the coroutine frame across the wait, so it is destroyed on a normal end, on an
    // exception and when the suspended task itself is destroyed.
    DialogWeg weg{dialog};
    const int ergebnis = co_await zeigeDialog(dialog);
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel
