/* Gives a company database made before it the closing-adjustment rates' row index of
   schema.sql, in place of the index on the day alone that it replaces. Running it again
   changes nothing. With isql-fb, as the database's owner or SYSDBA:

     isql-fb -user SYSDBA -password ... -i database/rates-row-index.sql <database>

   Run it while no workstation uses the company: building the index reads the whole
   table once. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_AJUSTE_CIERRE_FILA')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_AJUSTE_CIERRE_FILA ON AJUSTE_CIERRE ' ||
                      '(AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_ID)';
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_AJUSTE_CIERRE_FECINI')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_AJUSTE_CIERRE_FECINI';
END^
SET TERM ; ^
COMMIT;
