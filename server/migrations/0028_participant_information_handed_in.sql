-- The participant information is done once handed in, kept as a record of its own. Whoever had
-- answered all three of its questions was done before, and stays so.
INSERT INTO records (user_id, kind, fields, created_at)
SELECT user_id, 'medicalHistoryDone', '{}', MAX(answered_at) FROM answers
WHERE questionnaire = 'medicalHistory' AND task_id = 0
GROUP BY user_id
HAVING COUNT(*) >= 3;
