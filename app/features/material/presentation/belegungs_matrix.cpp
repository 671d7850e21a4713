/*
 * Turns article rows and a day filter into a painted availability grid. Matrix::zeige hands both
 * to the model, which works out the day cells and article texts once in setze; the delegate and
 * the header then read them through roles and do all the drawing themselves. Column widths are
 * derived from the number of days in the model and the width given to the view, so ordneSpalten
 * runs again when either changes. Column 0 is the article throughout, and day n of the filter sits
 * in column n + 1.
 */
#include "belegungs_matrix.h"

#include "core/format.h"
#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace quorvel::material::verfuegbarkeit {

namespace {

constexpr qreal zellenRand = 1.5;
constexpr qreal zellenEcke = 3;
constexpr int matrixKopfHoehe = 40;
constexpr int artikelInnen = 12; // text inside the article cell, from its left edge
constexpr int tagesBreiteMin = 44;
constexpr int tagesBreiteMax = 96;

// The small line under an article's name: number, "Bestand" and category, where present.
QString matrixUnterzeile(const Zeile &z)
{
    // Missing parts are left out before joining, so no stray separator appears: number "A-12",
    // stock 4 and no category give "A-12 · Bestand 4".
    QStringList teile;
    if (z.artikel.sku)
        teile.append(*z.artikel.sku);
    // The test is for presence, not for the value, so a stock of 0 is still written out.
    if (z.verfuegbarkeit.stock)
        teile.append(QStringLiteral("Bestand ") + QString::number(*z.verfuegbarkeit.stock));
    if (z.artikel.categoryName)
        teile.append(*z.artikel.categoryName);
    return teile.join(QStringLiteral(" · "));
}

QFont wochentagSchrift()
{
    return thema::schrift(10.5, 600);
}

QFont tagSchrift()
{
    return thema::schrift(10);
}

// The header's height: its 40 px, or more where the two lines of a day and a little air need it.
int kopfHoehe()
{
    // Measured with the same two fonts paintSection draws with. Line heights of 14 and 13 need 35
    // and keep the 40 px; 20 and 18 need 46 and raise the header to that.
    const int zeilen = QFontMetrics(wochentagSchrift()).height() + QFontMetrics(tagSchrift()).height();
    return std::max(matrixKopfHoehe, zeilen + 8);
}

void zeichneRegel(QPainter *p, const QRect &r)
{
    // QRect::bottom() is the last pixel row inside the rectangle, so the rule stays within the
    // cell.
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), farbe::c(farbe::trennlinie));
}

} // namespace

// ---------------------------------------------------------------- model

MatrixModell::MatrixModell(QObject *parent) : QAbstractTableModel(parent) {}

// Replaces the whole content. Everything derived from the rows is rebuilt between the begin and
// end of the reset, so an attached view drops its old indexes and never reads new rows with old
// cells.
void MatrixModell::setze(QList<Zeile> zeilen, const BelegungsFilter &filter)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_filter = filter;
    m_tage = filter.daten();
    m_anzeigen.clear();
    m_unterzeilen.clear();
    m_zellen.clear();
    // Both factors are widened before multiplying, as in zelle(), which finds a cell at row × days
    // + day: with 3 days, row 2 and day 1 lie at index 7.
    m_zellen.reserve(size_t(m_zeilen.size()) * size_t(m_tage.size()));
    // Rows outside, days inside: this order is what the index calculation in zelle() relies on.
    for (const Zeile &z : std::as_const(m_zeilen)) {
        m_anzeigen.append(z.artikel.anzeige());
        m_unterzeilen.append(matrixUnterzeile(z));
        // The namespace is spelled out because the member zelle(int, int) would otherwise hide the
        // free function.
        for (const QString &tag : std::as_const(m_tage))
            m_zellen.push_back(verfuegbarkeit::zelle(z.verfuegbarkeit, tag, filter));
    }
    endResetModel();
}

int MatrixModell::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent must report none.
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

int MatrixModell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_tage.size());
}

QVariant MatrixModell::data(const QModelIndex &index, int role) const
{
    // An index beyond the rows answers with an empty variant instead of reaching into the lists.
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return {};
    const int zeile = index.row();
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return m_anzeigen.at(zeile);
        case UnterzeileRolle:
            return m_unterzeilen.at(zeile);
        case ArtikelIdRolle:
            return m_zeilen.at(zeile).artikel.id;
        case Qt::AccessibleTextRole:
            return m_unterzeilen.at(zeile).isEmpty() ? m_anzeigen.at(zeile)
                                                      : m_anzeigen.at(zeile) + QStringLiteral(", ") + m_unterzeilen.at(zeile);
        default:
            return {};
        }
    }
    // Day columns start at 1, while m_tage and the cells count from 0.
    const int tag = index.column() - 1;
    const Zelle &z = this->zelle(zeile, tag);
    switch (role) {
    case Qt::DisplayRole:
        return z.text();
    case Qt::BackgroundRole: {
        // No colour becomes an invalid variant, which the delegate takes as "paint no tile".
        const auto grund = z.hintergrund();
        return grund ? QVariant(*grund) : QVariant();
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        // Built on request rather than stored, from the same filter the cells were computed with,
        // so text and painting agree.
        return zellenText(m_zeilen.at(zeile).verfuegbarkeit, m_tage.at(tag), m_filter);
    case SchluesselRolle:
        return z.art == ZellenArt::ueberbucht ? QStringLiteral("zelle-fehlt") : QString();
    case ArtRolle:
        // Passed as a plain int; the delegate compares it with the same cast of
        // ZellenArt::ueberbucht.
        return int(z.art);
    case ArtikelIdRolle:
        return m_zeilen.at(zeile).artikel.id;
    default:
        return {};
    }
}

QVariant MatrixModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0, the article column, has no heading. With 3 days the valid sections are 1 to 3,
    // hence the comparison with > and not >=.
    if (orientation != Qt::Horizontal || section <= 0 || section > m_tage.size())
        return {};
    const QString &tag = m_tage.at(section - 1);
    switch (role) {
    case WochentagRolle:
        return format::wochentag(tag);
    case TagRolle:
        // Six characters keep day and month with their dots, as in "03.02.", and drop what
        // follows.
        return format::datum(tag).left(6);
    case WochenendeRolle:
        return format::istWochenende(tag);
    case Qt::DisplayRole:
        return format::wochentag(tag) + u'\n' + format::datum(tag).left(6);
    case Qt::AccessibleTextRole:
        return datumLang(tag);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- painting

void MatrixDelegat::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class is not called, so hover, focus and text all have to be drawn here. Pen, font
    // and render hint are changed along the way; save and restore keep them from leaking into the
    // next cell.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    const bool fokus = option.state.testFlag(QStyle::State_HasFocus);
    if (index.column() == 0) {
        if (option.state.testFlag(QStyle::State_MouseOver))
            p->fillRect(r, farbe::c(farbe::hoverZeile));
        const QRect text = r.adjusted(artikelInnen, 3, -8, -3);
        QFont name = thema::schrift(13, 600);
        QFont klein = thema::schrift(11.5);
        const QFontMetrics nm(name);
        const QFontMetrics km(klein);
        const QString unter = index.data(MatrixModell::UnterzeileRolle).toString();
        // Name and small line are centred as one block. In a 38 px row 32 px remain for text:
        // lines of 17 and 14 start at its top, while a name alone starts 7 px lower.
        const int hoehe = nm.height() + (unter.isEmpty() ? 0 : km.height());
        const int y = text.top() + (text.height() - hoehe) / 2;
        p->setFont(name);
        p->setPen(farbe::c(farbe::text));
        p->drawText(QRect(text.left(), y, text.width(), nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nm.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        if (!unter.isEmpty()) {
            p->setFont(klein);
            p->setPen(farbe::c(farbe::textSekundaer));
            p->drawText(QRect(text.left(), y + nm.height(), text.width(), km.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        km.elidedText(unter, Qt::ElideRight, text.width()));
        }
    } else {
        // The bottom gives up one pixel more than the other sides, for the rule: a cell of 96 × 38
        // gets a tile of 93 × 34.
        const QRectF kachel = QRectF(r).adjusted(zellenRand, zellenRand, -zellenRand, -zellenRand - 1);
        const QVariant grund = index.data(Qt::BackgroundRole);
        if (grund.isValid()) {
            QPainterPath pfad;
            pfad.addRoundedRect(kachel, zellenEcke, zellenEcke);
            p->fillPath(pfad, grund.value<QColor>());
        }
        const QString text = index.data().toString();
        if (!text.isEmpty()) {
            // An overbooked day stands out by weight and colour as well as by its fill.
            const bool fehlt = index.data(MatrixModell::ArtRolle).toInt() == int(ZellenArt::ueberbucht);
            p->setFont(fehlt ? thema::schrift(12, 600) : thema::schrift(13));
            p->setPen(farbe::c(fehlt ? farbe::aufFehlerContainer : farbe::textSekundaer));
            p->drawText(kachel, Qt::AlignCenter, text);
        }
    }
    if (fokus) {
        // The keyboard's place in the matrix.
        QPen ring(farbe::c(farbe::fokusHaloStark), 2);
        p->setPen(ring);
        // Without this the ring would be filled with whatever brush is set and could cover the
        // text drawn before it.
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -2), zellenEcke, zellenEcke);
    }
    // Drawn last because the hover fill covers the full cell and would otherwise hide the rule.
    // The focus ring ends one pixel above it.
    zeichneRegel(p, r);
    p->restore();
}

QSize MatrixDelegat::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // For days this is only the lower bound; the width in use is set by ordneSpalten.
    return {index.column() == 0 ? Matrix::artikelBreite : tagesBreiteMin, Matrix::zeilenHoehe};
}

MatrixKopf::MatrixKopf(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Fixed keeps the user from dragging the columns; resizeSection called from code still works.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize MatrixKopf::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), kopfHoehe()};
}

QSize MatrixKopf::minimumSizeHint() const
{
    return {QHeaderView::minimumSizeHint().width(), kopfHoehe()};
}

void MatrixKopf::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    p->save();
    // The base painting is not used, so the background must be filled here. The article section
    // gets only this fill and the rule below.
    p->fillRect(rect, farbe::c(farbe::flaeche));
    if (logicalIndex > 0 && model()) {
        const QString wochentag = model()->headerData(logicalIndex, Qt::Horizontal, MatrixModell::WochentagRolle).toString();
        const QString tag = model()->headerData(logicalIndex, Qt::Horizontal, MatrixModell::TagRolle).toString();
        const bool wochenende = model()->headerData(logicalIndex, Qt::Horizontal, MatrixModell::WochenendeRolle).toBool();
        const QFont oben = wochentagSchrift();
        const QFont unten = tagSchrift();
        const int h1 = QFontMetrics(oben).height();
        const int h2 = QFontMetrics(unten).height();
        // The two lines are centred as a block: heights of 14 and 13 in a 40 px header start 6 px
        // down.
        const int y = rect.top() + (rect.height() - h1 - h2) / 2;
        p->setFont(oben);
        p->setPen(farbe::c(wochenende ? farbe::fehler : farbe::textSekundaer));
        p->drawText(QRect(rect.left(), y, rect.width(), h1), Qt::AlignCenter, wochentag);
        p->setFont(unten);
        p->setPen(farbe::c(farbe::textSekundaer));
        p->drawText(QRect(rect.left(), y + h1, rect.width(), h2), Qt::AlignCenter, tag);
    }
    p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), farbe::c(farbe::rand));
    p->restore();
}

// ---------------------------------------------------------------- view

Matrix::Matrix(std::function<void(qint64)> oeffne, QWidget *parent)
    : QTableView(parent), m_modell(new MatrixModell(this)), m_oeffne(std::move(oeffne))
{
    setObjectName(QStringLiteral("matrix"));
    setAccessibleName(QStringLiteral("Verfügbarkeit"));
    setHorizontalHeader(new MatrixKopf(this));
    setModel(m_modell);
    // A view does not take ownership of its delegate; the parent given here is what deletes it.
    setItemDelegate(new MatrixDelegat(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(zeilenHoehe);
    verticalHeader()->setMinimumSectionSize(zeilenHoehe);
    setShowGrid(false);
    setWordWrap(false);
    // Cells cannot be selected, but the current index still moves with the arrow keys, and the
    // focus ring and keyPressEvent depend on it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the matrix; the arrow keys move inside it.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not switch the cursor.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, farbe::c(farbe::flaeche));
    setPalette(pal);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0 && m_oeffne)
            m_oeffne(index.data(MatrixModell::ArtikelIdRolle).toLongLong());
    });
}

int Matrix::spaltenBreite(int verfuegbar, int tage)
{
    // Guards the division when the filter yields no days.
    if (tage <= 0)
        return tagesBreiteMax;
    // For a width of 1000, 720 px are left for the days: 7 days would get 102 and are held at 96,
    // 14 days get 51, and 30 days would get 24 and are raised to 44, so the matrix becomes wider
    // than its place. A width still at 0 gives a negative share and also ends at 44.
    return std::clamp((verfuegbar - 2 * rand - artikelBreite) / tage, tagesBreiteMin, tagesBreiteMax);
}

void Matrix::zeige(QList<Zeile> zeilen, const BelegungsFilter &filter)
{
    // The model comes first: ordneSpalten reads its number of days, and the sections it resizes
    // exist only after the reset.
    m_modell->setze(std::move(zeilen), filter);
    ordneSpalten();
}

void Matrix::setzeVerfuegbar(int breite)
{
    if (breite == m_verfuegbar)
        return;
    m_verfuegbar = breite;
    ordneSpalten();
}

int Matrix::inhaltsBreite() const
{
    // The margins in `rand` are not included: 14 days of 51 px give 240 + 714 = 954.
    return artikelBreite + int(m_modell->tage().size()) * m_tagesBreite;
}

void Matrix::ordneSpalten()
{
    const int tage = int(m_modell->tage().size());
    m_tagesBreite = spaltenBreite(m_verfuegbar, tage);
    // resizeSection never goes below the header's minimum, whose default depends on style and font
    // and may exceed 44 px, so it has to be lowered first.
    horizontalHeader()->setMinimumSectionSize(tagesBreiteMin);
    horizontalHeader()->resizeSection(0, artikelBreite);
    for (int i = 1; i <= tage; ++i)
        horizontalHeader()->resizeSection(i, m_tagesBreite);
}

void Matrix::keyPressEvent(QKeyEvent *e)
{
    const QModelIndex aktuell = currentIndex();
    const bool ausloesen = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    // Only an article cell consumes these keys; on a day cell they go on to Qt like all others.
    if (ausloesen && aktuell.isValid() && aktuell.column() == 0 && m_oeffne) {
        m_oeffne(aktuell.data(MatrixModell::ArtikelIdRolle).toLongLong());
        return;
    }
    QTableView::keyPressEvent(e);
}

void Matrix::mouseMoveEvent(QMouseEvent *e)
{
    QTableView::mouseMoveEvent(e);
    const QModelIndex unter = indexAt(e->position().toPoint());
    // The cursor belongs to the viewport, the widget that actually lies under the pointer.
    viewport()->setCursor(unter.isValid() && unter.column() == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace quorvel::material::verfuegbarkeit
