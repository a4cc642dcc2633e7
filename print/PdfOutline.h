#pragma once
// The PDF outline (bookmarks) of a finished PDF, through qpdf's library:
// Qt's PDF writer has none. One top-level entry per item, opening its page.

#include <QString>

#include <vector>

namespace PdfOutline {

struct Entry {
    QString title;
    int page = 0; // from 1
    bool operator==(const Entry&) const = default;
};

// Reads `input`, gives it the outline `entries` (in order; the viewer opens
// with the outline shown) and the document title, and writes `output` (a
// different file). pageCount (when given) receives the pages of the document.
// False, with the reason in error, when a file cannot be read or written or
// an entry's page is not in the document.
// author, when not empty, becomes the document's author.
bool AddOutline(const QString& input, const QString& output, const std::vector<Entry>& entries,
                const QString& title, QString* error, int* pageCount = nullptr, const QString& author = {});

// The same in place: the outline, the title and the author are appended to
// `file` as an update of the document (its pages are neither read nor written
// again), as fast for thousands of pages as for one. A document whose page
// tree or cross-reference table this cannot update so is rewritten whole as
// AddOutline writes it. False, with the reason in error, as AddOutline; the
// file is then not to be kept.
bool AppendOutline(const QString& file, const std::vector<Entry>& entries, const QString& title,
                   QString* error, int* pageCount = nullptr, const QString& author = {});

// The top-level outline entries of a PDF with the pages they open (0 when an
// entry opens no page of the document), its title and author. Empty when unreadable.
struct Contents {
    std::vector<Entry> outline;
    QString title;
    QString author;
    int pageCount = 0;
};
Contents Read(const QString& file, QString* error = nullptr);

} // namespace PdfOutline
