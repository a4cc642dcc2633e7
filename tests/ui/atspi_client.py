#!/usr/bin/python3
"""A screen reader's view of the program, over AT-SPI.

Finds the month picker and picks the month, finds the ledger window, presses
the account's button, and reads the ledger list's headings and cells, which
must equal the lines of the program's --csv. Writes the accessible tree of
the picker, the ledger window and the trial balance window to --dump.

Exit status: 0 agreed, 1 disagreed or not found.
"""

import argparse
import csv
import io
import sys
import time

import pyatspi


def log(*args):
    print(*args, flush=True)


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def walk(acc, depth=0, limit=12, into_tables=True):
    yield acc, depth
    if depth >= limit or (not into_tables and role(acc) == "table"):
        return
    for c in children(acc):
        if c is not None:
            yield from walk(c, depth + 1, limit, into_tables)


def role(acc):
    return acc.getRoleName()


def find(root, pred, limit=12):
    for acc, _ in walk(root, limit=limit):
        try:
            if pred(acc):
                return acc
        except Exception:
            continue
    return None


def wait_for(what, get, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        found = get()
        if found is not None:
            return found
        time.sleep(0.2)
    log("not found:", what)
    sys.exit(1)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        # Qt names the application by its display name.
        if app is not None and ("mototyou" in (app.name or "") or app.name == "総勘定元帳"):
            return app
    return None


def top_window(title):
    app = program()
    if app is None:
        return None
    for w in children(app):
        if w is not None and w.name == title:
            return w
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    log("no Press action on", acc.name)
    sys.exit(1)


def dump(acc, out, title):
    out.write("== %s ==\n" % title)
    # A table's cells are many: its headings and first rows show what a reader hears.
    for node, depth in walk(acc, limit=8, into_tables=False):
        line = "  " * depth + "[%s] %s" % (role(node), node.name)
        try:
            table = node.queryTable()
            line += "  (table %d rows x %d columns)" % (table.nRows, table.nColumns)
        except NotImplementedError:
            table = None
        except Exception:
            table = None
        try:
            if node.queryAction().nActions:
                line += "  actions: " + ", ".join(
                    node.queryAction().getName(i) for i in range(node.queryAction().nActions))
        except Exception:
            pass
        out.write(line + "\n")
        if table is not None:
            headings = [heading(node, table, c) for c in range(table.nColumns)]
            out.write("  " * (depth + 1) + "[table column header]s: %s\n" % " | ".join(headings))
            shown = list(range(min(table.nRows, 4)))
            if table.nRows > 4:
                shown.append(table.nRows - 1)
            for r in shown:
                cells = [table.getAccessibleAt(r, c).name for c in range(table.nColumns)]
                out.write("  " * (depth + 1) + "[table cell]s of row %d: %s\n" % (r + 1, " | ".join(cells)))
    out.write("\n")


def heading(table_acc, table, column):
    # The bridge answers a column's header where the cells name theirs; the
    # table's first children are the headings in any case.
    header = table.getColumnHeader(column)
    return header.name if header is not None else table_acc.getChildAtIndex(column).name


def read_table(table_acc):
    table = table_acc.queryTable()
    headings = [heading(table_acc, table, c) for c in range(table.nColumns)]
    rows = [[table.getAccessibleAt(r, c).name for c in range(table.nColumns)] for r in range(table.nRows)]
    return headings, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--month", required=True, help="YYYY-MM")
    parser.add_argument("--account", required=True)
    parser.add_argument("--csv", required=True, help="the program's --csv output for the month and account")
    parser.add_argument("--dump", required=True)
    args = parser.parse_args()
    year, month = (int(x) for x in args.month.split("-"))
    target = "%d年%d月" % (year, month)

    out = open(args.dump, "w", encoding="utf-8")

    # The picker opens first: ◀ (前の月) until the month is in view, then its button.
    picker = wait_for("the month picker", lambda: top_window("カレンダー"))
    dump(picker, out, "month picker (カレンダー)")
    for _ in range(240):
        button = find(picker, lambda a: role(a) == "push button" and a.name == target)
        if button is not None:
            break
        press(find(picker, lambda a: role(a) == "push button" and a.name == "前の月"))
        time.sleep(0.05)
    else:
        log("month not reached:", target)
        return 1
    press(button)

    ledger = wait_for("the ledger window", lambda: top_window("総勘定元帳"))
    account = wait_for("the account button",
                       lambda: find(ledger, lambda a: role(a) == "push button" and a.name == args.account))
    press(account)
    name = "%s %04d年%02d月の元帳" % (args.account, year, month)
    table = wait_for("the ledger list " + name,
                     lambda: find(ledger, lambda a: role(a) == "table" and a.name == name, limit=6))
    # The list is filled when the press has been handled.
    wait_for("the ledger's rows", lambda: table if table.queryTable().nRows > 0 else None, seconds=10)
    dump(ledger, out, "ledger window (総勘定元帳)")

    headings, rows = read_table(table)
    lines = list(csv.reader(io.StringIO(open(args.csv, encoding="utf-8").read())))
    expected_rows = lines[1:-2]  # under the header, above 当月合計 and 累計
    amounts = [i for i, h in enumerate(lines[0]) if h in ("借方", "貸方", "残高")]
    read = [[cell.replace(",", "") if i in amounts else cell for i, cell in enumerate(row)] for row in rows]
    ok = True
    if headings != lines[0]:
        log("headings differ:", headings, "csv:", lines[0])
        ok = False
    if read != expected_rows:
        log("rows differ:")
        for got, want in zip(read, expected_rows):
            if got != want:
                log("  read", got, "\n  csv ", want)
        log("  read %d rows, csv %d" % (len(read), len(expected_rows)))
        ok = False
    totals = find(ledger, lambda a: (a.name or "").startswith("当月合計 借方 ") and role(a) == "label")
    if totals is None:
        log("the 当月合計 reading is missing")
        ok = False
    else:
        debit, credit = lines[-2][5], lines[-2][6]
        want = "当月合計 借方 %s 貸方 %s" % ("{:,}".format(int(debit)) if debit else "なし",
                                          "{:,}".format(int(credit)) if credit else "なし")
        if totals.name != want:
            log("totals read as", totals.name, "not", want)
            ok = False

    # A view: ファイル → 試算表... through the menu, as a reader presses it.
    item = find(ledger, lambda a: role(a) == "menu item" and (a.name or "").startswith("試算表"), limit=8)
    if item is not None:
        press(item)
        view = wait_for("the trial balance", lambda: top_window("合計残高試算表"), seconds=10)
        time.sleep(0.3)
        dump(view, out, "trial balance (合計残高試算表)")
    else:
        out.write("== trial balance: its menu item was not found ==\n")
    out.close()

    log("read %d rows x %d columns; %s" % (len(rows), len(headings), "agree with --csv" if ok else "DISAGREE"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
