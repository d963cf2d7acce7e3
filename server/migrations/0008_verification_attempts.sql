-- A verification code counts the wrong tries made at it: after a few it is void.
ALTER TABLE verification_codes ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0;
