#!/bin/sh
# Writes a 1.1 MB entry list (6,453 entries with escapes) for the JSON reader's large-input run;
# made at fuzz time rather than kept in the repository.
awk 'BEGIN {
  printf "[";
  for (i = 0; i < 6453; i++)
    printf "%s{\"site\": \"accounts.service-%d.example.com\", \"username\": \"user%d@example.org\", \"password\": \"p\\u00e9ss-%d\\\"\\\\/\", \"vault_id\": \"0123456789abcdef\", \"created\": %d}", (i ? ", " : ""), i, i, i, 1766260000 + i;
  printf "]";
}' > "$1"
