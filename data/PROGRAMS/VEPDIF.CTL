INPUT-MODEL   DESIGN.MDL
OUTPUT-MODEL  BATCH.MDL

; The design writes record names with underscores, the dictionary with hyphens.
TRANSLATE _ INTO -

; The option lines of a dialog all become free text.
BIND SHOWS DIALOG_MAP
BIND READS DIALOG_RECORD
BIND PROCESS DIALOG_PROCESS

; The two lists of records are fed from one input field.
MAP RECORD GLOBAL_NAME
MAP RECORD USED_NAME
