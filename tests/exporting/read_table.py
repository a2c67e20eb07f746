"""Reads exported files back with readers this project did not write.

Prints one JSON object per file: its sheets, its rows as text, and how many cells a
spreadsheet would not take as text. Workbooks go through openpyxl, CSV through the
standard csv module.
"""
import csv
import json
import sys

import openpyxl


def read_xlsx(path):
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    rows, non_text = [], 0
    for row in sheet.iter_rows():
        values = []
        for cell in row:
            if cell.value is None:
                values.append("")
                continue
            if cell.data_type != "s":
                non_text += 1
            values.append(str(cell.value))
        rows.append(values)
    return {"sheets": len(book.worksheets), "rows": rows, "nonText": non_text, "bom": False}


def read_csv(path):
    with open(path, "rb") as raw:
        bom = raw.read(3) == b"\xef\xbb\xbf"
    with open(path, newline="", encoding="utf-8-sig") as text:
        rows = [row for row in csv.reader(text)]
    return {"sheets": 1, "rows": rows, "nonText": 0, "bom": bom}


result = {}
for path in sys.argv[1:]:
    result[path] = read_csv(path) if path.lower().endswith(".csv") else read_xlsx(path)
json.dump(result, sys.stdout, ensure_ascii=False)
