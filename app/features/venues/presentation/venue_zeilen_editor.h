#pragma once

#include "core/ui/kinder.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Knopf;
}

namespace quorvel::venues {

class EigenschaftenSteuerung;
class EigenschaftZeile;
class KontakteSteuerung;
class KontaktZeile;
class Sperre;

// The contact persons of a venue as editable rows ("kontakt-<index>"), redrawn whenever the
// controller notifies. From 760 px: a header and one line per contact (name, role, telephone,
// e-mail 3 : 2 : 2 : 3, "Für die Crew", remove); narrower, two lines per contact. A row keeps
// its fields while others come and go, so text and focus stay; its keys follow its index.
class KontakteEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breitAb = 760;

    KontakteEditor(KontakteSteuerung *steuerung, bool nurLesen, QWidget *parent = nullptr);
    ~KontakteEditor() override;

    void setzeNurLesen(bool nurLesen);
    bool breit() const { return m_breit; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    class Zeile;

    void zeige();

    QPointer<KontakteSteuerung> m_steuerung;
    bool m_nurLesen;
    bool m_breit = true;
    QLabel *m_leer;
    QWidget *m_kopf;
    QVBoxLayout *m_zeilenLayout;
    std::unique_ptr<GeschluesselteKinder<KontaktZeile *, Sperre, qint64>> m_zeilen;
    Knopf *m_neu;
};

// The free properties of a venue as editable rows ("eigenschaft-<index>": name and value 2 : 3,
// remove), under the label "Eigenschaften (frei benennbar)"; redrawn whenever the controller
// notifies, keeping each row's fields as the contacts do.
class EigenschaftenEditor : public QWidget
{
    Q_OBJECT
public:
    EigenschaftenEditor(EigenschaftenSteuerung *steuerung, bool nurLesen, QWidget *parent = nullptr);
    ~EigenschaftenEditor() override;

    void setzeNurLesen(bool nurLesen);

private:
    class Zeile;

    void zeige();

    QPointer<EigenschaftenSteuerung> m_steuerung;
    bool m_nurLesen;
    QLabel *m_leer;
    QVBoxLayout *m_zeilenLayout;
    std::unique_ptr<GeschluesselteKinder<EigenschaftZeile *, Sperre, qint64>> m_zeilen;
    Knopf *m_neu;
};

} // namespace quorvel::venues
