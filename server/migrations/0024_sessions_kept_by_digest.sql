-- A live session is kept by its token's digest, as an ended one is, so a copy of the database
-- opens no session; those kept before are carried by the digest of their token.
ALTER TABLE sessions RENAME COLUMN token TO token_digest;
UPDATE sessions SET token_digest = sha256_hex(token_digest);

-- A kept call is found by its key's digest, and its reply (a registration's or a code's names a
-- live session's token) is sealed under the key itself, which only the caller holds
-- (`reply_sealed`). Those kept before stay open: a reply that names a token goes with its key,
-- and a key whose changes name a session by its token answers its same words still but undoes
-- nothing any more, as one kept before an upgrade.
ALTER TABLE call_keys ADD COLUMN reply_sealed INTEGER NOT NULL DEFAULT 0;
DELETE FROM held_files WHERE call_key IN (SELECT id FROM call_keys
                                          WHERE instr(reply, 'authToken') > 0
                                             OR instr(changes, CAST('sessions' AS BLOB)) > 0);
DELETE FROM call_keys WHERE instr(reply, 'authToken') > 0;
UPDATE call_keys SET kept_before_upgrade = 1, correctable = 0, changes = X''
WHERE instr(changes, CAST('sessions' AS BLOB)) > 0;
UPDATE call_keys SET request_key = sha256_hex(request_key);
